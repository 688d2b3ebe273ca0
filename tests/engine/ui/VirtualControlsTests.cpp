/*
 * Drives the on-screen joystick, button and touch pad with scripted mouse input and checks what
 * reaches VirtualInput. The fixture selects the touch input method and builds an event system and
 * a canvas before a test adds its widgets. Script frames count from 1, the first tick of the test,
 * so the checks between ticks see the state of one known frame. Controls hold their axis or button
 * names while enabled and give them up when disabled.
 */
#include <gtest/gtest.h>

#include "engine/input/VirtualInput.h"
#include "engine/ui/VirtualControls.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using testing_support::UiTest;

namespace {

class VirtualControlsTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        VirtualInput::SetActiveInputMethod(ActiveInputMethod::Touch);
        NewEventSystem();
        canvas_ = NewCanvas();
    }
    Canvas* canvas_ = nullptr;
};

TEST_F(VirtualControlsTest, JoystickRegistersWhileEnabledAndWritesTheDrag) {
    auto* stick = NewWidget<VirtualJoystick>("Stick", canvas_->GetTransform(), {100, 100}, {60, 60});
    stick->movementRange = 50;
    EXPECT_TRUE(VirtualInput::AxisExists("Horizontal"));
    EXPECT_TRUE(VirtualInput::AxisExists("Vertical"));
    InputScript s;
    s.MouseMove(1, {100, 100}).MouseDown(2).MouseMove(3, {125, 90}).MouseMove(4, {300, 100}).MouseUp(5);
    Input::RunScript(s);
    Ticks(3);
    // The drag of (25, -10) from the press point is divided by the range of 50, giving 0.5 and
    // -0.2.
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), 0.5f, 1e-5f);
    EXPECT_NEAR(VirtualInput::GetAxis("Vertical"), -0.2f, 1e-5f);
    EXPECT_NEAR(stick->GetTransform()->Position().x, 125, 1e-3f);
    Tick();
    // The pointer is now 200 to the right, four times the range, yet the axis stops at 1.
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), 1.0f, 1e-5f);  // held at the range
    Tick();
    // Release in frame 5 zeroes the axis and puts the stick back where it started.
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.0f);
    EXPECT_NEAR(stick->GetTransform()->Position().x, 100, 1e-3f);
    stick->SetEnabled(false);
    EXPECT_FALSE(VirtualInput::AxisExists("Horizontal"));
}

TEST_F(VirtualControlsTest, TwoPanelsShareAnAxisUntilBothAreGone) {
    auto* a = NewWidget<VirtualJoystick>("A", canvas_->GetTransform(), {100, 100}, {60, 60});
    auto* b = NewWidget<VirtualJoystick>("B", canvas_->GetTransform(), {300, 100}, {60, 60});
    // Both sticks use the same axis names, so the first one to go must not take the axis from the
    // other.
    a->GetGameObject()->SetActive(false);
    EXPECT_TRUE(VirtualInput::AxisExists("Horizontal"));
    b->GetGameObject()->SetActive(false);
    EXPECT_FALSE(VirtualInput::AxisExists("Horizontal"));
}

TEST_F(VirtualControlsTest, ButtonHandlerPressesItsVirtualButton) {
    auto* h = NewWidget<ButtonHandler>("Jump", canvas_->GetTransform(), {700, 100}, {80, 80});
    h->Name = "Jump";
    // The widget was already enabled when it got its Name. Switching it off and on registers the
    // button again under that name.
    h->SetEnabled(false);
    h->SetEnabled(true);
    EXPECT_TRUE(VirtualInput::ButtonExists("Jump"));
    InputScript s;
    s.Click(1, {700, 100}, 0, 2);
    Input::RunScript(s);
    Tick();
    EXPECT_TRUE(VirtualInput::GetButton("Jump"));
    // The held state shows in the frame of the press, but the down edge only one frame later.
    // Release works the same way: not held in frame 3, up edge in frame 4.
    EXPECT_FALSE(VirtualInput::GetButtonDown("Jump"));
    Tick();
    EXPECT_TRUE(VirtualInput::GetButtonDown("Jump"));
    Tick();
    EXPECT_FALSE(VirtualInput::GetButton("Jump"));
    Tick();
    EXPECT_TRUE(VirtualInput::GetButtonUp("Jump"));
}

TEST_F(VirtualControlsTest, DisablingAHeldButtonReleasesIt) {
    auto* h = NewWidget<ButtonHandler>("Fire", canvas_->GetTransform(), {700, 100}, {80, 80});
    h->Name = "Fire";
    h->SetEnabled(false);
    h->SetEnabled(true);
    // Pressed from code without a pointer, so no release event will follow and only the disabling
    // can let go.
    h->SetDownState();
    EXPECT_TRUE(VirtualInput::GetButton("Fire"));
    h->GetGameObject()->SetActive(false);
    EXPECT_FALSE(VirtualInput::ButtonExists("Fire"));
    EXPECT_FALSE(VirtualInput::GetButton("Fire"));
}

TEST_F(VirtualControlsTest, TouchPadWritesDirectionOrSwipe) {
    auto* pad = NewWidget<TouchPad>("Pad", canvas_->GetTransform(), {400, 300}, {400, 300});
    pad->Xsensitivity = 2;
    InputScript s;
    s.MouseMove(1, {400, 300}).MouseDown(2).MouseMove(3, {430, 340});
    Input::RunScript(s);
    Ticks(3);
    // The drag of (30, 40) has length 50, so the direction is (0.6, 0.8). Xsensitivity doubles
    // only the x part, to 1.2.
    EXPECT_NEAR(VirtualInput::GetAxis("Mouse X"), 2 * 0.6f, 1e-4f);
    EXPECT_NEAR(VirtualInput::GetAxis("Mouse Y"), 0.8f, 1e-4f);
    pad->controlStyle = TouchPadStyle::Swipe;
    Input::SimulateMouseMove({440, 340});
    Tick();
    // Swipe writes the movement since the last frame, not a direction: 10 pixels times the
    // sensitivity of 2. A frame without movement therefore gives 0, although the button is still
    // down.
    EXPECT_NEAR(VirtualInput::GetAxis("Mouse X"), 2 * 10.0f, 1e-3f);
    Tick();
    EXPECT_EQ(VirtualInput::GetAxis("Mouse X"), 0.0f);
    Input::SimulateMouseButton(0, false);
    Tick();
    EXPECT_FALSE(pad->Dragging());
}

}  // namespace
