// The demo arena's panels: a visitor spawned for the camera and gone with the next mode, and the dummy
// handed the input in the modes the "Game modes" window offers.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputModule.h"
#include "game/demo/DemoTypes.h"
#include "game/demo/control/DummyPlayer.h"
#include "game/demo/panels/DemoMain.h"
#include "game/demo/panels/DummyDemo.h"
#include "game/demo/panels/SpawnDespawn.h"
#include "game/input/GameInputTypes.h"
#include "game/input/manager/DemoInputs.h"
#include "game/input/manager/InputManager.h"
#include "game/input/manager/ThirdPersonInput.h"
#include "tests/game/camera/CameraFixture.h"

namespace demo_panels_test {
namespace {

using namespace camera_test;
using DunorGame::Demo::DemoMain;
using DunorGame::Demo::DummyDemo;
using DunorGame::Demo::DummyPlayer;
using DunorGame::Demo::SpawnDespawn;
using DunorGame::InputSystem::InputManager;
using DunorGame::InputSystem::InputPreset;

// Fixture with one camera manager, three camera modes and an input component for each matching
// preset. Tests begin in the third-person mode, after three frames have run.
class DemoPanelsTest : public CameraTest {
  protected:
    void SetUp() override {
        CameraTest::SetUp();
        engine::InputModule::Install(Rt());
        DunorGame::InputSystem::RegisterGameInputTypes();
        DunorGame::Demo::RegisterDemoTypes();
        BuildRoot();
        GameObject* in = Child("CameraInput");
        // Inactive until the manager has its preset and all three input components are in place,
        // so that none of them starts with a half-built set.
        in->SetActive(false);
        in->AddComponent<InputManager>()->InputPreset = InputPreset::ThirdPerson;
        in->AddComponent<DunorGame::InputSystem::ThirdPersonInput>();
        in->AddComponent<DunorGame::InputSystem::RTSInput>();
        in->AddComponent<DunorGame::InputSystem::RPGInput>();
        in->SetActive(true);
        third = Mode("Third", CameraKind::ThirdPerson, {0, 2, -5});
        rts = Mode("RTS", CameraKind::RTS, {0, 10, -10});
        rpg = Mode("RPG", CameraKind::RPG, {0, 8, -8});
        StartManager(third);
        Ticks(3);
    }
    PoseMode* third = nullptr;
    PoseMode* rts = nullptr;
    PoseMode* rpg = nullptr;
};

// Follows a visitor through two ways of leaving: a change of camera mode, and a direct call after
// the camera has been given another target. The old target comes back only in the first, where the
// camera was still on the visitor.
TEST_F(DemoPanelsTest, AVisitorIsFollowedUntilTheCameraModeChanges) {
    GameObject* figure = GameObject::Create("Figure");
    GameObject* spot = GameObject::Create("Visitor");
    spot->GetTransform()->SetPosition({3, 0, 4});
    auto* spawner = spot->AddComponent<SpawnDespawn>();
    EXPECT_FALSE(spawner->Spawn()) << "no template yet";
    spawner->Prefab = figure;
    // Remembered before the spawn moves the camera to the copy, to compare with after the visitor
    // has gone.
    engine::Transform* before = manager->CameraTarget.Get();
    ASSERT_TRUE(spawner->Spawn());
    GameObject* copy = spawner->Spawned();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(GameObject::Find("Figure-spawned-1"), copy);
    EXPECT_EQ(copy->GetTransform()->Position(), (Vector3{3, 0, 4}));
    EXPECT_EQ(manager->CameraTarget.Get(), copy->GetTransform());
    EXPECT_FALSE(spawner->Spawn()) << "one visitor at a time";
    Ticks(5);
    EXPECT_EQ(spawner->Spawned(), copy) << "it stays while the mode does";

    // Nothing calls Despawn here; the spawner has to notice the new mode by itself in the frames
    // that follow.
    manager->SetMode(rts, true);
    Ticks(2);
    EXPECT_EQ(spawner->Spawned(), nullptr);
    EXPECT_EQ(manager->CameraTarget.Get(), before) << "the camera goes back to whom it followed";
    Ticks(1);
    // Looked up by name because the copy pointer is no longer valid once the object is destroyed.
    // The spawner lets go of the visitor first, and the object is checked one frame later.
    EXPECT_EQ(GameObject::Find("Figure-spawned-1"), nullptr) << "the copy is destroyed";

    // A target picked while the visitor is out is kept when it goes.
    ASSERT_TRUE(spawner->Spawn());
    GameObject* other = GameObject::Create("Other");
    // From here the camera no longer follows the visitor, so Despawn must leave the target alone
    // instead of putting back the one saved at the spawn.
    manager->SetCameraTarget(other->GetTransform());
    EXPECT_TRUE(spawner->Despawn());
    EXPECT_EQ(manager->CameraTarget.Get(), other->GetTransform());
    EXPECT_FALSE(spawner->Despawn()) << "nothing is out";
}

// First presses a button with no dummy set, which must return false and leave the mode as it was,
// then adds the dummy and goes through all three buttons.
TEST_F(DemoPanelsTest, TheGameModesWindowHandsTheDummyTheInputInEachOfItsModes) {
    GameObject* hud = GameObject::Create("DemoHUD");
    hud->SetActive(false);
    auto* demo = hud->AddComponent<DemoMain>();
    auto* panel = hud->AddComponent<DummyDemo>();
    demo->Avatar = target->GetTransform();
    hud->SetActive(true);
    Tick();
    EXPECT_FALSE(panel->DummyStrategy()) << "an arena without a dummy";
    EXPECT_EQ(manager->GetCameraMode(), third);

    GameObject* dummy = GameObject::Create("Dummy");
    auto* mover = dummy->AddComponent<DummyPlayer>();
    // Switched off beforehand, so that finding it enabled after the first button shows that the
    // button did it.
    mover->SetEnabled(false);
    demo->Dummy = dummy->GetTransform();
    struct Case {
        // A pointer to the button's method, which lets one loop press three different buttons on
        // the same panel.
        bool (DummyDemo::*button)();
        CameraMode* mode;
        InputPreset preset;
    };
    // The order matters: the arena starts in third person, so that mode comes last. Put first, its
    // mode and preset checks would pass even if the button changed neither.
    const Case cases[] = {{&DummyDemo::DummyStrategy, rts, InputPreset::RTS},
                          {&DummyDemo::DummyRolePlay, rpg, InputPreset::RPG},
                          {&DummyDemo::DummyThirdPerson, third, InputPreset::ThirdPerson}};
    for (const Case& c : cases) {
        EXPECT_TRUE((panel->*c.button)());
        Tick();
        EXPECT_EQ(manager->GetCameraMode(), c.mode);
        EXPECT_EQ(InputManager::Instance()->InputPreset, c.preset);
        EXPECT_TRUE(mover->Enabled()) << "the dummy moves";
        EXPECT_TRUE(demo->DummyInControl());
        EXPECT_EQ(manager->CameraTarget.Get(), dummy->GetTransform());
    }
}

}  // namespace
}  // namespace demo_panels_test
