// The committed on-screen controls: they load cleanly, show the on-foot set alone, and switch to the
// vehicle sets with their widgets; the camera input carries the game's source.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include "app/Boot.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include "engine/data/ContentLoader.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputModule.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/UiModule.h"
#include "game/input/controls/Controls.h"
#include "game/input/controls/ControlsPanelManager.h"
#include "game/input/controls/VehiclePanels.h"
#include "game/input/manager/InputManager.h"
#include "game/input/manager/ThirdPersonInput.h"
#include "tests/support/RuntimeFixture.h"

namespace input_content_test {
namespace {

using namespace DunorGame::InputSystem;
using engine::GameObject;
using engine::VirtualInput;

// Runs on the project's own settings and templates instead of objects built in code, so a change
// to that content can fail these tests.
class ControlsContentTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        // Types are registered before the runtime starts and well before Load builds objects from
        // the templates.
        app::RegisterAllTypes();
        RuntimeTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on
        // settings that did not load.
        ASSERT_TRUE(engine::ProjectSettings::Load());
        engine::ProjectSettings::Apply();
        engine::SceneManager::Install(Rt());
        engine::InputModule::Install(Rt());
        engine::UiModule::Install(Rt());
    }
    void TearDown() override {
        RuntimeTest::TearDown();
        // These are static and outlive the runtime, so they are put back by hand once it is down;
        // otherwise the next test would inherit them.
        engine::Assets::ClearCache();
        engine::ProjectSettings::Reset();
        engine::Layers::ResetCollisions();
    }
    // The two roots as the Game scene has them; the camera manager drives the input updates.
    void Load() {
        const engine::Json doc = engine::Json::parse(R"({"objects": [
            {"template": "templates/ui/hud/Controls.json", "name": "UI"},
            {"template": "templates/camera/GameCamera.json", "name": "GameCamera"}
        ]})");
        ASSERT_TRUE(engine::ContentLoader::BuildScene(doc, "controls-test", *Rt().ActiveScene()));
        // One frame lets the new objects start and the input run once before the checks.
        Tick();
    }
    // Inactive objects are not found, so the tests read null as "hidden" and a result as
    // "showing".
    static GameObject* Find(const std::string& path) {
        return GameObject::Find("UI/Canvas/Game/Controls/" + path);
    }
};

// Joins the text of the entries above Info level, one per line. Comparing the result with an empty
// string makes a failure print the messages themselves.
std::string Problems(const engine::LogCapture& log) {
    std::string text;
    for (const engine::LogEntry& e : log.Entries())
        if (e.level != engine::LogLevel::Info) text += e.text + "\n";
    return text;
}

TEST_F(ControlsContentTest, OnlyTheOnFootSetShowsAtLoad) {
    // The capture has to exist before Load, or the messages of the load would be missed.
    engine::LogCapture log;
    Load();
    EXPECT_EQ(Problems(log), "");
    ControlsPanelManager* manager = ControlsPanelManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetGameObject(), GameObject::Find(ControlsPanelManager::kPath));
    ASSERT_NE(manager->activePanel(), nullptr);
    EXPECT_EQ(manager->activePanel()->ControlsType, ControlsType::Character);
    EXPECT_NE(Find("Character/OnFoot"), nullptr);
    EXPECT_EQ(Find("Character/SuperFly"), nullptr);
    for (const char* hidden : {"Car", "Moto", "Bike", "Tank", "Copter", "Mech"})
        EXPECT_EQ(Find(hidden), nullptr) << hidden;
    // The six hidden sets and the character set: inactive panels are registered too.
    EXPECT_EQ(manager->panels().size(), 7u);
    // One set feeds the axes: the on-foot stick and look pad, not the fire button's pad.
    EXPECT_TRUE(VirtualInput::AxisExists("Horizontal"));
    EXPECT_TRUE(VirtualInput::AxisExists("Horizontal_R"));
    EXPECT_FALSE(Find("Character/OnFoot/Fire")->GetComponent<JoyPad>()->Enabled());

    InputManager* input = InputManager::Instance();
    EXPECT_EQ(input->GetGameObject(), GameObject::Find("GameCamera/CameraInput"));
    ASSERT_NE(input->GetInputPresetCurrent(), nullptr);
    // The cast checks the kind of the source, which the non-null check above does not.
    EXPECT_NE(dynamic_cast<ThirdPersonInput*>(input->GetInputPresetCurrent()), nullptr);
    EXPECT_TRUE(input->IsValid);
}

TEST_F(ControlsContentTest, VehicleSetsReplaceTheOnFootOneAndBack) {
    Load();
    Controls::SetControlsByVehicle(DunorGame::Vehicle::VehicleType::Car);
    ASSERT_NE(Find("Car"), nullptr);
    EXPECT_EQ(Find("Character"), nullptr);
    EXPECT_TRUE(VirtualInput::AxisExists("Horizontal")) << "the wheel";
    EXPECT_TRUE(VirtualInput::AxisExists("Vertical")) << "the pedals";

    Controls::SetControlsByVehicle(DunorGame::Vehicle::VehicleType::Tank);
    ASSERT_NE(Find("Tank"), nullptr);
    // The indicator is a reference held by the panel, so this proves that the template filled it
    // in.
    EXPECT_NE(TankControlPanel::Instance().ReloadIndicator.Get(), nullptr);
    Controls::SetControlsByVehicle(DunorGame::Vehicle::VehicleType::Mech);
    // The turn buttons stay hidden when the set opens and show once they are asked for, hence the
    // same lookup before and after the call.
    EXPECT_EQ(Find("Mech/TurnLeft"), nullptr);
    MechControlPanel::Instance().EnableToSideRotationButtons();
    EXPECT_NE(Find("Mech/TurnLeft"), nullptr);

    // One call changes both the set and the part inside it: from the mech straight to the flying
    // controls, without a stop at the on-foot ones.
    Controls::SetControlsSubPanel(ControlsType::Character, 1);
    EXPECT_NE(Find("Character/SuperFly"), nullptr);
    EXPECT_EQ(Find("Character/OnFoot"), nullptr);
    Controls::SetControlsSubPanel(ControlsType::Character, 0);
    EXPECT_NE(Find("Character/OnFoot"), nullptr);
    // The mech set closed when the character one opened, and changing the part inside did not
    // bring it back.
    EXPECT_EQ(Find("Mech"), nullptr);
}

}  // namespace
}  // namespace input_content_test
