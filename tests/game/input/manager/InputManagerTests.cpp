// The input manager: the filters, the slot rules (reset each frame, disabled groups, what physics
// steps see), the source choice, the custom source and the waypoint ray.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Gui.h"
#include "game/input/manager/DemoInputs.h"
#include "game/input/manager/InputManager.h"
#include "game/input/manager/ThirdPersonInput.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/game/input/manager/InputDriver.h"

namespace input_manager_test {
namespace {

using namespace DunorGame::InputSystem;
using engine::Vector2;
using engine::Vector3;
using engine::VirtualInput;

// One row: the number of samples kept, the weight factor, the values fed in order and the average
// expected at the end.
struct FilterCase {
    const char* name;
    int samples;
    float weight;
    std::vector<float> feed;
    float expected;
};

class FilterRule : public ::testing::TestWithParam<FilterCase> {};

// Feeds the same numbers to the 2D and the 3D filter, on x and on z, so both must follow one rule.
TEST_P(FilterRule, AveragesTheNewestSamplesByWeight) {
    const FilterCase& c = GetParam();
    InputFilter f(c.samples, c.weight);
    PositionFilter p(c.samples, c.weight);
    for (float x : c.feed) {
        f.AddSample({x, 0});
        p.AddSample({0, 0, x});
    }
    EXPECT_FLOAT_EQ(f.GetValue().x, c.expected);
    EXPECT_EQ(f.GetValue().y, 0.0f);
    EXPECT_FLOAT_EQ(p.GetValue().z, c.expected);
}

// The newest sample counts 1, the one before it the weight, then the weight squared and so on, and
// the sum is divided by the total weight. Slots not yet filled count as zero: one 1 among ten
// gives 0.1. With two slots and weight 0.5, feeding 1 then 3 gives (3 + 0.5) / 1.5, about 2.33.
INSTANTIATE_TEST_SUITE_P(
    Table, FilterRule,
    ::testing::Values(FilterCase{"first_of_ten", 10, 1, {1}, 0.1f},
                      FilterCase{"tenth_of_ten", 10, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1.0f},
                      FilterCase{"oldest_dropped", 2, 1, {5, 1, 3}, 2.0f},
                      FilterCase{"newest_weighs_most", 2, 0.5f, {1, 3}, (3 + 0.5f) / 1.5f},
                      FilterCase{"one_sample", 1, 0.6f, {4, 7}, 7.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Reset refills the samples but does not work out the average again. The first sample gives 4 / 4
// = 1, which is still read after the reset to 2; the next sample then averages four twos.
TEST(FilterReset, KeepsTheValueUntilTheNextSample) {
    InputFilter f(4, 1);
    f.AddSample({4, 0});
    f.Reset({2, 2});
    EXPECT_FLOAT_EQ(f.GetValue().x, 1.0f);
    for (const Vector2& s : f.GetSamples()) EXPECT_EQ(s, (Vector2{2, 2}));
    f.AddSample({2, 2});
    EXPECT_FLOAT_EQ(f.GetValue().x, 2.0f);
    EXPECT_FLOAT_EQ(f.GetValue().y, 2.0f);
}

// Records what a physics step sees of the slots.
class SlotProbe : public engine::Behaviour {
  public:
    std::vector<bool> valid;
    std::vector<bool> jump;
    // Runs in the physics step, so it records the slots as they are before that frame's input
    // update.
    void FixedUpdate() override {
        InputManager* m = InputManager::Instance();
        valid.push_back(m->IsValid);
        jump.push_back(m->GetInput<bool>(InputType::Jump, false));
    }
};

// Counts its updates.
class CountingSource : public GameInput {
  public:
    int updates = 0;
    // Poses as the RPG source, so a test can have a second preset to switch to without the real
    // one.
    InputPreset PresetType() const override { return InputPreset::RPG; }
    void UpdateInput(InputArray& inputs) override {
        ++updates;
        SetInput(inputs, InputType::Zoom, 1.0f);
    }
};

// Adds a manager with a free choice of sources, and keeps the cursor's lock state from leaking
// between tests.
class ManagerTest : public testing_support::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The lock state is static and decides whether the mouse turns the view, so each test
        // starts unlocked.
        engine::Cursor::SetLockState(engine::CursorLockMode::None);
    }
    void TearDown() override {
        engine::Cursor::SetLockState(engine::CursorLockMode::None);
        UiTest::TearDown();
    }
    // Takes the sources as template arguments and adds them in that order, or none at all. The
    // object is activated last, so the manager wakes with its sources and preset in place; the
    // driver then updates it once a frame.
    template <class... Sources>
    InputManager* NewManager(InputPreset preset = InputPreset::ThirdPerson) {
        engine::GameObject* go = engine::GameObject::Create("CameraInput");
        go->SetActive(false);
        auto* m = go->AddComponent<InputManager>();
        m->InputPreset = preset;
        (go->AddComponent<Sources>(), ...);
        go->SetActive(true);
        input_test_support::InputDriver::Install();
        return m;
    }
    static void Axis(const char* name, float v) {
        if (!VirtualInput::AxisExists(name)) VirtualInput::RegisterAxis(name);
        VirtualInput::SetAxis(name, v);
    }
};

TEST_F(ManagerTest, TheGameSourceFillsItsSlotsAndLeavesTheOthersInvalid) {
    InputManager* m = NewManager<ThirdPersonInput>();
    Axis("Horizontal", 1);
    Axis("Horizontal_R", 0.5f);
    VirtualInput::SetButtonDown("Jab");
    VirtualInput::SetButtonDown("Jump");
    Tick();
    EXPECT_TRUE(m->IsValid);
    // The filter keeps ten samples with weight 0.6, so the weights add up to about 2.485. A full
    // push in the first frame therefore reads as about 0.40, not 1.
    float weights = 0;
    for (int k = 0; k < 10; ++k) weights += std::pow(0.6f, static_cast<float>(k));
    EXPECT_FLOAT_EQ(m->GetInput<Vector2>(InputType::Move, {}).x, 1 / weights)
        << "the pad filter's first sample";
    // The look stick is not averaged: its value arrives whole in the first frame.
    EXPECT_EQ(m->GetInput<Vector2>(InputType::Rotate, {}), (Vector2{0.5f, 0}));
    EXPECT_TRUE(m->GetInput<bool>(InputType::MeleeArm, false));
    EXPECT_TRUE(m->GetInput<bool>(InputType::Jump, false));
    EXPECT_FALSE(m->GetInput<bool>(InputType::Fire, true)) << "written: not held";
    for (InputType t :
         {InputType::Pan, InputType::Zoom, InputType::Die, InputType::WaypointPos, InputType::InputLast})
        EXPECT_FALSE(m->GetInput(t).Valid) << static_cast<int>(t);
    EXPECT_EQ(m->GetInput<Vector3>(InputType::WaypointPos, {1, 2, 3}), (Vector3{1, 2, 3}));
    // Move holds a vector, so reading it as a bool gives the default and no conversion.
    EXPECT_EQ(m->GetInput<bool>(InputType::Move, true), true) << "another kind reads as the default";
}

// Turning off the character group stops its slots from being written, while moving and looking go
// on.
TEST_F(ManagerTest, ADisabledGroupStaysInvalidWhileTheRestWorks) {
    InputManager* m = NewManager<ThirdPersonInput>();
    m->EnableInputGroup(InputGroup::Character, false);
    VirtualInput::SetButtonDown("Fire");
    Axis("Vertical", 1);
    Ticks(2);
    // Walks the enum from Fire to Fly, so it relies on the group's slots lying next to each other
    // in that order.
    for (int t = static_cast<int>(InputType::Fire); t <= static_cast<int>(InputType::Fly); ++t)
        EXPECT_FALSE(m->GetInput(static_cast<InputType>(t)).Valid) << t;
    EXPECT_FALSE(m->GetInput<bool>(InputType::Fire, false));
    EXPECT_TRUE(m->GetInput(InputType::Move).Valid);
    EXPECT_TRUE(m->GetInput(InputType::Rotate).Valid);
    // Fire has been held down since the start, so it is read in the next frame without a new
    // press.
    m->EnableInputGroup(InputGroup::All, true);
    Tick();
    EXPECT_TRUE(m->GetInput<bool>(InputType::Fire, false));
}

TEST_F(ManagerTest, TheMouseTurnsTheViewOnlyWhileTheCursorIsLockedAndTheStickRests) {
    InputManager* m = NewManager<ThirdPersonInput>();
    Axis("Mouse X", 0.25f);
    Axis("Mouse Y", -0.5f);
    Tick();
    // The fallback of 9 tells a written zero from a slot that was not written: the mouse is
    // ignored, but the slot is still filled.
    EXPECT_EQ(m->GetInput<Vector2>(InputType::Rotate, {9, 9}), (Vector2{0, 0}));
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    Tick();
    EXPECT_EQ(m->GetInput<Vector2>(InputType::Rotate, {}), (Vector2{0.25f, -0.5f}));
    // The mouse axes keep their values here, so a result of exactly (0, 1) shows that the stick
    // replaces the mouse and is not added to it.
    Axis("Vertical_R", 1);
    Tick();
    EXPECT_EQ(m->GetInput<Vector2>(InputType::Rotate, {}), (Vector2{0, 1})) << "the stick wins";
}

// Within a frame the physics step comes before the input update, so a press reaches physics one
// frame late. Each tick of 0.02 s runs one step, which makes the index into the probe's lists the
// frame number.
TEST_F(ManagerTest, PhysicsStepsSeeThePreviousFramesSlots) {
    InputManager* m = NewManager<ThirdPersonInput>();
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<SlotProbe>();
    Tick(0.02);
    ASSERT_EQ(probe->valid.size(), 1u);
    EXPECT_FALSE(probe->valid[0]) << "no update before the first frame's step";
    EXPECT_TRUE(m->IsValid);
    VirtualInput::SetButtonDown("Jump");
    Tick(0.02);
    Tick(0.02);
    ASSERT_EQ(probe->jump.size(), 3u);
    EXPECT_FALSE(probe->jump[1]) << "the step of the press frame runs before the update";
    EXPECT_TRUE(probe->jump[2]);
}

// Tries both ways to change the preset. While no source matches, the old source stays in use; as
// soon as one does, it takes over.
TEST_F(ManagerTest, APresetWithoutASourceKeepsTheCurrentOneUntilOneExists) {
    InputManager* m = NewManager<ThirdPersonInput, CountingSource>();
    GameInput* third = m->GetInputPresetCurrent();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->PresetType(), InputPreset::ThirdPerson);
    // A refused call also leaves the preset field alone, so it still names the source in use.
    m->SetInputPreset(InputPreset::Orbit);
    EXPECT_EQ(m->GetInputPresetCurrent(), third);
    EXPECT_EQ(m->InputPreset, InputPreset::ThirdPerson);
    // Writing the field directly is noticed in the frame update. No FPS source exists, so nothing
    // changes until the field names RPG below.
    m->InputPreset = InputPreset::FPS;
    Ticks(2);
    EXPECT_EQ(m->GetInputPresetCurrent(), third);
    EXPECT_TRUE(m->GetInput(InputType::Move).Valid) << "the current source keeps working";
    m->InputPreset = InputPreset::RPG;
    Tick();
    ASSERT_NE(m->GetInputPresetCurrent(), third);
    EXPECT_EQ(m->GetInput<float>(InputType::Zoom, 0), 1.0f);
    EXPECT_FALSE(m->GetInput(InputType::Move).Valid) << "reset before the new source wrote";
}

// The custom source is filled by calls from outside and not by polling, so its values have to last
// across frames until something overwrites or resets them.
TEST_F(ManagerTest, CustomWritesIgnoreTheEnabledFlagAndAreNeverReset) {
    InputManager* m = NewManager<CustomInput>(InputPreset::Custom);
    auto* custom = static_cast<CustomInput*>(m->GetInputPresetCurrent());
    ASSERT_NE(custom, nullptr);
    // Would silence a polling source, but the writes below go in regardless.
    m->EnableInputGroup(InputGroup::All, false);
    custom->OnJump(true);
    custom->OnMove({0, 1});
    Ticks(3);
    EXPECT_TRUE(m->GetInput<bool>(InputType::Jump, false));
    EXPECT_EQ(m->GetInput<Vector2>(InputType::Move, {}), (Vector2{0, 1}));
    // An explicit reset does clear the slots, unlike the frame updates before it.
    m->ResetInputArray();
    EXPECT_FALSE(m->GetInput<bool>(InputType::Jump, false));
}

// Instance creates the manager at the camera's path when there is none, and later calls return the
// same one. It has no source, and no driver is installed here, so a tick alone does not update it.
TEST_F(ManagerTest, OnDemandTheManagerGrowsUnderTheCameraRoot) {
    InputManager* m = InputManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(InputManager::Instance(), m);
    engine::GameObject* found = engine::GameObject::Find("GameCamera/CameraInput");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetComponent<InputManager>(), m);
    EXPECT_EQ(m->GetInputPresetCurrent(), nullptr);
    Tick();
    EXPECT_FALSE(m->IsValid) << "nothing updates a manager that nobody drives";
    m->GameUpdate();
    EXPECT_TRUE(m->IsValid);
    // After the update the manager counts as valid although no source wrote anything, so a reader
    // still has to check the slot itself.
    for (int t = 0; t < kInputSlotCount; ++t) EXPECT_FALSE(m->GetInput(static_cast<InputType>(t)).Valid);
}

// Adds physics and a main camera at the origin, looking along z, so a ray through the middle of
// the screen meets the boxes in order of their z.
class WaypointTest : public ManagerTest {
  protected:
    void SetUp() override {
        ManagerTest::SetUp();
        engine::RegisterPhysicsTypes();
        engine::RegisterRenderTypes();
        engine::PhysicsModule::Install(Rt());
        engine::GameObject* cam = engine::GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
    }
    // A box 4 wide, 4 high and 1 deep, centred on z, so its near face lies at z - 0.5.
    static engine::GameObject* Box(const char* name, float z, bool trigger = false,
                                   const char* tag = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->GetTransform()->SetPosition({0, 0, z});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({4, 4, 1});
        box->SetIsTrigger(trigger);
        if (tag) go->SetTag(tag);
        return go;
    }
};

// The trigger at 5 and the player at 8 are in front but are passed over, so the hit is the near
// face of the wall: 12 - 0.5 = 11.5. The wall behind it checks that the nearest solid hit wins.
TEST_F(WaypointTest, TakesTheNearestSolidHitAndFailsWhenThereIsNone) {
    Box("Trigger", 5, true);
    Box("Player", 8, false, "Player");
    engine::GameObject* wall = Box("Wall", 12);
    Box("FarWall", 20);
    Tick();
    // Starts at a value that is no valid answer, so the checks see whether the call wrote to it,
    // also when it fails and has to give zero.
    Vector3 pos{7, 7, 7};
    ASSERT_TRUE(GameInput::FindWaypointPosition({kWidth / 2, kHeight / 2}, pos));
    EXPECT_NEAR(pos.z, 11.5f, 1e-3f);
    EXPECT_NEAR(pos.x, 0.0f, 1e-3f);
    wall->SetActive(false);
    engine::GameObject* far = engine::GameObject::Find("FarWall");
    far->SetActive(false);
    Tick();
    pos = {7, 7, 7};
    EXPECT_FALSE(GameInput::FindWaypointPosition({kWidth / 2, kHeight / 2}, pos))
        << "a ray through a trigger and the player finds no ground";
    EXPECT_EQ(pos, Vector3::Zero());
}

// A panel button in the middle of the screen, drawn every GUI pass.
class PanelButton : public engine::Behaviour {
  public:
    int clicks = 0;
    void OnGUI() override {
        // Covers x from 340 to 460 and y from 280 to 320. The result is true in the pass that
        // takes the click, which adds 1.
        clicks += engine::GUI::Button({kWidth / 2 - 60, kHeight / 2 - 20, 120, 40}, "Go");
    }
    // The test screen's size (see UiTest).
    static constexpr float kWidth = 800;
    static constexpr float kHeight = 600;
};

// The click that presses a panel's button is the panel's: the strategy source writes no waypoint for
// it, and the same click beside the button does.
TEST_F(WaypointTest, AClickThatAGuiButtonTakesIsNoWaypoint) {
    engine::GameObject* ground = Box("Ground", 12);
    // Wide enough that the ray of the click beside the button still meets the ground; otherwise
    // that case would have no waypoint for the wrong reason.
    ground->GetComponent<engine::BoxCollider>()->SetSize({60, 60, 1});
    InputManager* m = NewManager<RTSInput>(InputPreset::RTS);
    auto* panel = engine::GameObject::Create("Panel")->AddComponent<PanelButton>();
    struct Case {
        Vector2 at;
        bool onButton;
    };
    // The middle of the button, a point at x 550 well right of its edge at 460, and (345, 315),
    // just inside a corner.
    const Case cases[] = {{{kWidth / 2, kHeight / 2}, true},
                          {{kWidth / 2 + 150, kHeight / 2}, false},
                          {{kWidth / 2 - 55, kHeight / 2 + 15}, true}};
    for (const Case& c : cases) {
        const int before = panel->clicks;
        engine::Input::SimulateMouseMove(c.at);
        // A frame with the pointer in place before the press, so the button sees it there first.
        Tick();
        engine::Input::SimulateMouseButton(0, true);
        // The mouse press is for the GUI and the named button for the input source, so both are
        // driven together as one click.
        VirtualInput::SetButtonDown("Waypoint");
        Tick();
        engine::Input::SimulateMouseButton(0, false);
        VirtualInput::SetButtonUp("Waypoint");
        Tick();
        // Slots are reset each frame, so the waypoint read here was written in the frame of the
        // release.
        EXPECT_EQ(m->GetInput(InputType::WaypointPos).Valid, !c.onButton) << c.at.x << ", " << c.at.y;
        // Clicks add up over the cases, hence the difference from the count taken before.
        EXPECT_EQ(panel->clicks - before, c.onButton ? 1 : 0) << c.at.x << ", " << c.at.y;
        // An idle frame separates the cases, so the next one does not start in the frame of a
        // release.
        Tick();
    }
}

}  // namespace
}  // namespace input_manager_test
