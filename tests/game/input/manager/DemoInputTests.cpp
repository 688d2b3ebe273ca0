// The demo input sources: what each writes from the platform's named input.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "game/input/manager/DemoInputs.h"
#include "game/input/manager/InputManager.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/game/input/manager/InputDriver.h"

namespace input_demo_test {
namespace {

using namespace DunorGame::InputSystem;
using engine::Vector2;
using engine::VirtualInput;

// Sets up one input source under a manager, feeds it through virtual axes, buttons and simulated
// devices, and reads the slots it wrote after a tick.
class DemoInputTest : public testing_support::UiTest {
  protected:
    template <class Source>
    Source* NewSource(InputPreset preset) {
        engine::GameObject* go = engine::GameObject::Create("CameraInput");
        // The object stays inactive until the preset is set and the source added, so the manager
        // wakes with both in place.
        go->SetActive(false);
        manager_ = go->AddComponent<InputManager>();
        manager_->InputPreset = preset;
        auto* s = go->AddComponent<Source>();
        go->SetActive(true);
        input_test_support::InputDriver::Install();
        return s;
    }
    // Registers the axis on first use, because no on-screen control does so here. Values stay
    // until they are set again, also across ticks.
    static void Axis(const char* name, float v) {
        if (!VirtualInput::AxisExists(name)) VirtualInput::RegisterAxis(name);
        VirtualInput::SetAxis(name, v);
    }
    static void Hold(const char* name, bool down) {
        if (down)
            VirtualInput::SetButtonDown(name);
        else
            VirtualInput::SetButtonUp(name);
    }
    // Gives the fallback when the slot was not written. Tests often pass the opposite of what they
    // expect, so an untouched slot fails instead of passing by chance.
    template <class T>
    T Slot(InputType t, const T& fallback) const {
        return manager_->GetInput<T>(t, fallback);
    }
    InputManager* manager_ = nullptr;
};

// One row of inputs: the aim button, the aim axis and the source's flag, with the aim state they
// should give.
struct AimCase {
    bool button;
    float axis;
    bool always;
    bool expected;
};

class FpsAim : public DemoInputTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(FpsAim, ComesFromTheButtonTheAxisOrTheFlag) {
    const AimCase c = GetParam();
    auto* fps = NewSource<FPSInput>(InputPreset::FPS);
    fps->AlwaysAim = c.always;
    Axis("Aim", c.axis);
    Hold("Aim", c.button);
    Tick();
    EXPECT_EQ(Slot<bool>(InputType::Aim, !c.expected), c.expected);
}

// Each way to aim is tried alone. The two axis rows pin the limit: 0.5 is not enough and 0.6 is.
INSTANTIATE_TEST_SUITE_P(Table, FpsAim,
                         ::testing::Values(AimCase{false, 0, false, false}, AimCase{true, 0, false, true},
                                           AimCase{false, 0.5f, false, false},
                                           AimCase{false, 0.6f, false, true}, AimCase{false, 0, true, true}));

// The key and the button are tried one after the other, with the key released first, so each has
// to work alone.
TEST_F(DemoInputTest, FpsCrouchesWithTheKeyOrTheButtonAndFiresFromTheAxis) {
    NewSource<FPSInput>(InputPreset::FPS);
    engine::Input::SimulateKeyDown(engine::KeyCode::C);
    Axis("Fire", 0.9f);
    Tick();
    EXPECT_TRUE(Slot<bool>(InputType::Crouch, false));
    EXPECT_TRUE(Slot<bool>(InputType::Fire, false));
    engine::Input::SimulateKeyUp(engine::KeyCode::C);
    Hold("Crouch", true);
    Tick();
    EXPECT_TRUE(Slot<bool>(InputType::Crouch, false));
    Hold("Crouch", false);
    Tick();
    // With a fallback of true, this passes when the source wrote false, not when it left the slot
    // alone.
    EXPECT_FALSE(Slot<bool>(InputType::Crouch, true));
}

TEST_F(DemoInputTest, OrbitResetsOnAQuickDoubleClickOfTheMiddleButton) {
    NewSource<OrbitInput>(InputPreset::Orbit);
    // Holds the button for half the gap and releases it for the other half, so two calls in a row
    // press 0.1 s apart. Reset is read while the button is down, since the release frame no longer
    // carries it.
    auto click = [&](double gap) {
        engine::Input::SimulateMouseButton(2, true);
        Tick(gap / 2);
        const bool reset = Slot<bool>(InputType::Reset, false);
        engine::Input::SimulateMouseButton(2, false);
        Tick(gap / 2);
        return reset;
    };
    // Lets a second pass first, so the first click cannot be taken for a second one close to time
    // zero.
    Ticks(20, 0.05);
    EXPECT_FALSE(click(0.1)) << "a first click";
    EXPECT_TRUE(click(0.1)) << "0.1 s after the first";
    Ticks(10, 0.05);
    EXPECT_FALSE(click(0.1)) << "half a second later";
    // Outside a double click the slot is still written, as false.
    EXPECT_FALSE(Slot<bool>(InputType::Reset, true));
}

// Without the button the slot stays invalid; with it, the slot carries the pointer's screen
// position as it is. Turning on the filter then averages that position with older samples, so it
// falls below 120.
TEST_F(DemoInputTest, OrbitPansWithThePointerWhileTheButtonIsHeld) {
    NewSource<OrbitInput>(InputPreset::Orbit);
    engine::Input::SimulateMouseMove({120, 80});
    Tick();
    EXPECT_FALSE(manager_->GetInput(InputType::Pan).Valid);
    Hold("Pan", true);
    Tick();
    EXPECT_EQ(Slot<Vector2>(InputType::Pan, {}), (Vector2{120, 80}));
    manager_->FilterInput = true;
    Tick();
    EXPECT_LT(Slot<Vector2>(InputType::Pan, {}).x, 120.0f) << "the filter still holds older samples";
}

struct RotateCase {
    MousePanRotDirection direction;
    float expected;
};

class RpgRotate : public DemoInputTest, public ::testing::WithParamInterface<RotateCase> {};

// The two axes have different values, so the result shows both which axis was taken and its sign:
// the left and down directions negate it. The turn goes into x for the vertical choices too.
TEST_P(RpgRotate, TakesTheChosenMouseAxisWhileRotatePanIsHeld) {
    auto* rpg = NewSource<RPGInput>(InputPreset::RPG);
    rpg->MouseRotateDirection = GetParam().direction;
    Axis("Mouse X", 0.3f);
    Axis("Mouse Y", 0.7f);
    Hold("RotatePan", true);
    Tick();
    EXPECT_EQ(Slot<Vector2>(InputType::Rotate, {}), (Vector2{GetParam().expected, 0}));
}

INSTANTIATE_TEST_SUITE_P(Table, RpgRotate,
                         ::testing::Values(RotateCase{MousePanRotDirection::Horizontal_R, 0.3f},
                                           RotateCase{MousePanRotDirection::Horizontal_L, -0.3f},
                                           RotateCase{MousePanRotDirection::Vertical_U, 0.7f},
                                           RotateCase{MousePanRotDirection::Vertical_D, -0.7f}));

// The first half has the zoom key, a turn button and the move stick: a full key gives a zoom of
// 0.1 and turning right gives -1. In the second half the wheel and the look stick move while the
// key and button are still held, and win over them.
TEST_F(DemoInputTest, RpgZoomsWithTheKeysWhenTheWheelRestsAndTurnsWithTheButtons) {
    auto* rpg = NewSource<RPGInput>(InputPreset::RPG);
    rpg->MoveOption = MoveMethod::Stick;
    Axis("ZoomIn", 1);
    Hold("RotateRight", true);
    Axis("Vertical", 1);
    Tick();
    EXPECT_FLOAT_EQ(Slot<float>(InputType::Zoom, 0), 0.1f);
    EXPECT_EQ(Slot<Vector2>(InputType::Rotate, {}), (Vector2{-1, 0}));
    EXPECT_TRUE(manager_->GetInput(InputType::Move).Valid);
    Axis("Mouse ScrollWheel", -0.5f);
    Axis("Horizontal_R", 0.25f);
    Tick();
    EXPECT_FLOAT_EQ(Slot<float>(InputType::Zoom, 0), -0.5f);
    EXPECT_EQ(Slot<Vector2>(InputType::Rotate, {}), (Vector2{0.25f, 0})) << "the stick before the buttons";
}

// Frames of 8 ms make the wait visible: the press frame gives no pan and the frame after it does.
// Letting go for one frame starts the wait over, so the next press frame is again without one.
TEST_F(DemoInputTest, RtsPansOnlyOnceThePanButtonHasBeenHeldAMoment) {
    NewSource<RTSInput>(InputPreset::RTS);
    engine::Input::SimulateMouseMove({300, 200});
    Tick(0.008);
    Hold("Pan", true);
    Tick(0.008);
    EXPECT_FALSE(manager_->GetInput(InputType::Pan).Valid);
    Tick(0.008);
    EXPECT_EQ(Slot<Vector2>(InputType::Pan, {}), (Vector2{300, 200}));
    Hold("Pan", false);
    Tick(0.008);
    Hold("Pan", true);
    Tick(0.008);
    EXPECT_FALSE(manager_->GetInput(InputType::Pan).Valid) << "the wait starts again";
}

}  // namespace
}  // namespace input_demo_test
