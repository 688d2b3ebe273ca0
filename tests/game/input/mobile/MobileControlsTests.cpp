// The self-drawn touch controls: finger tracking, sticks by screen half, buttons, the two-finger
// gestures and the pan, and the input wrapper's mobile reads.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/input/manager/InputManager.h"
#include "game/input/manager/InputWrapper.h"
#include "game/input/mobile/GestureControls.h"
#include "game/input/mobile/MobileControls.h"
#include "game/input/mobile/TouchControls.h"
#include "tests/engine/ui/UiFixture.h"

namespace input_mobile_test {
namespace {

using namespace DunorGame::InputSystem;
using engine::Input;
using engine::TouchPhase;
using engine::Vector2;

// Checks the touch controls by feeding simulated finger events to Input, running a frame so that
// the host scans them, and reading axes, buttons and gestures back by name. The fixture fetches
// the host and each test creates the controls it needs there. Finger positions are pixels with y
// from the bottom, while a control's rectangle is given in fractions from the top. An event has to
// be sent before the frame that should see it, which is what the small helpers of the fixtures
// take care of.
class MobileTest : public testing_support::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        host_ = MobileControls::Instance();
    }
    void TearDown() override {
        // The flag is static and outlives the test, so a test that left it on would make the
        // following ones read the host instead of platform input.
        InputWrapper::Mobile = false;
        UiTest::TearDown();
    }
    // A finger event, then a frame for the host to scan it.
    void Finger(int id, TouchPhase phase, Vector2 p, double dt = 0.02) {
        Input::SimulateTouch(id, phase, p);
        Tick(dt);
    }
    MobileControls* host_ = nullptr;
};

// Follows one finger through every status: Start, Moving, Stationary, End and Invalid, one frame
// each.
TEST_F(MobileTest, TracksAFingerFromStartToEndAndThenForgetsIt) {
    TouchProcessor* p = host_->touchProcessor();
    ASSERT_NE(p, nullptr);
    // This counts the slots, not the fingers: it is 2 before anything touches the screen, while
    // the active count becomes 1 with the first finger.
    ASSERT_EQ(p->GetTouchCount(), 2);
    Finger(0, TouchPhase::Began, {100, 100});
    EXPECT_EQ(p->GetTouch(0).Status, TouchStatus::Start);
    EXPECT_EQ(p->GetActiveTouchCount(), 1);
    Finger(0, TouchPhase::Moved, {110, 100});
    EXPECT_EQ(p->GetTouch(0).Status, TouchStatus::Moving);
    EXPECT_EQ(p->GetTouch(0).DeltaPosition, (Vector2{10, 0}));
    // The event says Moved, but the status follows the distance: 110.3 - 110 is only 0.3 pixels.
    // The start position must stay at the first contact and not creep along with the finger.
    Finger(0, TouchPhase::Moved, {110.3f, 100});
    EXPECT_EQ(p->GetTouch(0).Status, TouchStatus::Stationary) << "below the move threshold";
    EXPECT_EQ(p->GetTouch(0).StartPosition, (Vector2{100, 100}));
    EXPECT_GT(p->GetTouch(0).PressTime, 0.0f);
    Finger(0, TouchPhase::Ended, {110, 100});
    EXPECT_EQ(p->GetTouch(0).Status, TouchStatus::End);
    // End lasts for one frame. The next frame, without an event, frees the slot.
    Tick();
    EXPECT_EQ(p->GetTouch(0).Status, TouchStatus::Invalid);
}

// One row of the stick table: the finger's sideways distance from its press point in pixels, and
// the axis value it must give.
struct StickCase {
    float dx;
    float expected;
};

class StickResponse : public MobileTest, public ::testing::WithParamInterface<StickCase> {};

// The distance is divided by the radius, held at 1 and squared with its sign kept. The radius is
// (160 - 32) / 2 = 64, so 32 pixels give 0.5 squared = 0.25 and -32 pixels give -0.25.
TEST_P(StickResponse, GrowsWithTheSquareOfTheDistance) {
    BaseControl* stick =
        host_->CreateMasterControl("Horizontal", "Vertical", ControlSide::Left, ControlType::Stick);
    // The press point becomes the centre of the stick. Both events have y = 300, which is why the
    // vertical axis is exactly zero below.
    Finger(0, TouchPhase::Began, {200, 300});
    Finger(0, TouchPhase::Moved, {200 + GetParam().dx, 300});
    // Circle 160, hit 32: a radius of 64 pixels.
    EXPECT_NEAR(stick->GetInputAxis().x, GetParam().expected, 1e-5f);
    EXPECT_NEAR(host_->GetAxis("Horizontal"), GetParam().expected, 1e-5f);
    EXPECT_EQ(host_->GetAxis("Vertical"), 0.0f);
}

// In the last row the finger ends at x = 400, already on the right half, and still drives the left
// stick at full deflection.
INSTANTIATE_TEST_SUITE_P(Table, StickResponse,
                         ::testing::Values(StickCase{0, 0}, StickCase{32, 0.25f}, StickCase{-32, -0.25f},
                                           StickCase{64, 1}, StickCase{200, 1}));

// Sensitivity is the weight of the finger's own direction against straight up: the lower it is,
// the further the result turns. The length is not affected.
TEST_F(MobileTest, ALowSensitivityTurnsTheStickTowardsUp) {
    auto* stick = static_cast<Stick*>(
        host_->CreateMasterControl("Horizontal", "Vertical", ControlSide::Left, ControlType::Stick));
    stick->Sensitivity = 0.5f;
    Finger(0, TouchPhase::Began, {200, 300});
    Finger(0, TouchPhase::Moved, {264, 300});  // right, at the full radius
    // Half way from right to up: 45 degrees, each axis scaled by the distance squared.
    const float c = std::cos(3.14159265f / 4);
    EXPECT_NEAR(stick->GetInputAxis().x, c, 1e-4f);
    EXPECT_NEAR(stick->GetInputAxis().y, c, 1e-4f);
    stick->Sensitivity = 0;
    // 300 - 236 = 64 pixels is again the full radius, so the length is 1. The check on y takes its
    // size only and accepts either sign.
    Finger(0, TouchPhase::Moved, {200, 236});  // straight down turns all the way to up
    EXPECT_NEAR(stick->GetInputAxis().x, 0.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(stick->GetInputAxis().y), 1.0f, 1e-4f);
}

// A stick claims a finger by where it began, not by where it is now. The screen is 800 wide, so
// 399 belongs to the left and 400 to the right.
TEST_F(MobileTest, SticksTakeTouchesByTheHalfTheyStartedIn) {
    BaseControl* right =
        host_->CreateMasterControl("Horizontal_R", "Vertical_R", ControlSide::Right, ControlType::Stick);
    Finger(0, TouchPhase::Began, {399, 300});
    Finger(0, TouchPhase::Moved, {600, 300});
    EXPECT_EQ(right->TouchIndex, -1) << "started on the left half";
    EXPECT_EQ(host_->GetAxis("Horizontal_R"), 0.0f);
    Finger(0, TouchPhase::Ended, {600, 300});
    // The slot needs a frame to become free before the same finger id can begin again.
    Tick();
    Finger(0, TouchPhase::Began, {400, 300});
    EXPECT_EQ(right->TouchIndex, 0) << "exactly half the width is the right half";
    // A second master control on the same side replaces the first.
    host_->CreateMasterControl("A", "B", ControlSide::Right, ControlType::CameraPanel);
    Tick();
    EXPECT_EQ(host_->GetControls().size(), 1u);
    // The count alone would not tell which of the two stayed. A stick and a camera panel compete
    // for the same single place on their side.
    EXPECT_EQ(host_->GetControls()[0]->Type(), ControlType::CameraPanel);
}

// Names need not be unique: a lookup gives the control created first, and null for a name nobody
// has.
TEST_F(MobileTest, TheFirstControlOfANameAnswers) {
    Button* first = host_->CreateButton("Jump");
    Button* second = host_->CreateButton("Jump");
    EXPECT_EQ(host_->TryGetControl("Jump"), first);
    EXPECT_NE(host_->TryGetControl("Jump"), second);
    EXPECT_EQ(host_->TryGetControl("Fire"), nullptr);
}

// One button over the lower right quarter, so a finger at (600, 100) is on it.
class ButtonTest : public MobileTest {
  protected:
    void SetUp() override {
        MobileTest::SetUp();
        button_ = host_->CreateButton("Jump");
        button_->Position = {0.5f, 0.5f};  // the lower right quarter; from the top
        button_->Size = {0.5f, 0.5f};
    }
    Button* button_ = nullptr;
};

TEST_F(ButtonTest, AQuickPressReportsDownHeldAndUp) {
    // In the frame of the press both the down edge and the held state are true; the edge is gone
    // one frame later.
    Finger(0, TouchPhase::Began, {600, 100});
    EXPECT_TRUE(host_->GetButtonDown("Jump"));
    EXPECT_TRUE(host_->GetButton("Jump"));
    Finger(0, TouchPhase::Moved, {600, 100});
    EXPECT_FALSE(host_->GetButtonDown("Jump"));
    EXPECT_TRUE(host_->GetButton("Jump"));
    // In the frame of the release the up edge is true and the held state is already false.
    Finger(0, TouchPhase::Ended, {600, 100});
    EXPECT_TRUE(host_->GetButtonUp("Jump"));
    EXPECT_FALSE(host_->GetButton("Jump"));
}

TEST_F(ButtonTest, AHoldLongerThanTheTimeoutReportsNoRelease) {
    Finger(0, TouchPhase::Began, {600, 100});
    // 20 frames of 0.02 s hold the finger for 0.4 s, longer than the button's default HoldTimeout.
    // The state must still fall back to None at the end.
    for (int i = 0; i < 20; ++i) Finger(0, TouchPhase::Stationary, {600, 100});
    Finger(0, TouchPhase::Ended, {600, 100});
    EXPECT_FALSE(host_->GetButtonUp("Jump"));
    EXPECT_EQ(button_->State, ButtonState::None);
    EXPECT_FALSE(host_->GetButton("Jump"));
}

TEST_F(ButtonTest, ATouchOutsideTheRectangleOrAbovePressesNothing) {
    // The x is the same as in the pressing tests, so only y rules this finger out. Without turning
    // y over, 400 would count as the lower half.
    Finger(0, TouchPhase::Began, {600, 400});  // upper right: y from the bottom
    EXPECT_FALSE(host_->GetButton("Jump"));
    EXPECT_FALSE(host_->GetButtonDown("Jump"));
}

TEST_F(ButtonTest, WhileTouchedItsInputGroupIsOff) {
    engine::GameObject* go = engine::GameObject::Create("CameraInputOwn");
    InputManager* manager = go->AddComponent<InputManager>();
    // The field is a plain int, hence the cast. Fire belongs to the chosen group and goes off;
    // Move does not and stays on.
    button_->DisableInputGroup = static_cast<int>(InputGroup::Character);
    Finger(0, TouchPhase::Began, {600, 100});
    EXPECT_FALSE(manager->GetInput(InputType::Fire).Enabled);
    EXPECT_TRUE(manager->GetInput(InputType::Move).Enabled);
    Finger(0, TouchPhase::Ended, {600, 100});
    EXPECT_TRUE(manager->GetInput(InputType::Fire).Enabled);
}

class GestureTest : public MobileTest {
  protected:
    // Both events go in before the one frame, so a gesture sees the two fingers move together. Two
    // calls of Finger would put a frame between them.
    void Two(TouchPhase phase, Vector2 a, Vector2 b, double dt = 0.02) {
        Input::SimulateTouch(0, phase, a);
        Input::SimulateTouch(1, phase, b);
        Tick(dt);
    }
    // Stretches a control over the full screen, so that where the fingers land does not matter.
    template <class T>
    T* Whole(T* c) {
        c->Position = {0, 0};
        c->Size = {1, 1};
        return c;
    }
};

TEST_F(GestureTest, AQuarterTurnOfTheFingersIsTenPi) {
    auto* rotate = Whole(static_cast<Rotate*>(host_->CreateRotation("Rotate")));
    Two(TouchPhase::Began, {300, 300}, {500, 300});
    // A second frame at the same place makes the gesture active with nothing turned yet; the turn
    // below is measured from here.
    Two(TouchPhase::Moved, {300, 300}, {500, 300});
    EXPECT_TRUE(rotate->Active);
    EXPECT_EQ(host_->GetRotation("Rotate"), 0.0f);
    // The line between the fingers goes from (200, 0) to (0, 200), a quarter turn. Its length and
    // its middle stay the same, so this is a turn and nothing else.
    Two(TouchPhase::Moved, {400, 200}, {400, 400});
    EXPECT_NEAR(host_->GetRotation("Rotate"), 10 * 3.14159265f, 1e-3f);
    // Only one finger lifts. The other is still down, but a rotation needs two, so it ends and
    // reads zero.
    Input::SimulateTouch(1, TouchPhase::Ended, {400, 400});
    Tick();
    Tick();
    EXPECT_FALSE(rotate->Active);
    EXPECT_EQ(host_->GetRotation("Rotate"), 0.0f);
}

TEST_F(GestureTest, FingersComingCloserZoomAndReadZeroWhilePanning) {
    auto* zoom = Whole(static_cast<Zoom*>(host_->CreateZoom("Zoom")));
    EXPECT_EQ(host_->GetZoom("Zoom"), 0.0f);
    Two(TouchPhase::Began, {200, 300}, {600, 300});
    Two(TouchPhase::Moved, {250, 300}, {550, 300}, 0.1);  // the distance follows at once at 0.1 s
    EXPECT_TRUE(zoom->Active);
    EXPECT_NEAR(host_->GetZoom("Zoom"), (400 - 300) * 0.01f, 1e-4f);
    zoom->ReverseZoom = true;
    // The fingers move apart here, which would read -1; the reversed sign makes it +1 again.
    Two(TouchPhase::Moved, {200, 300}, {600, 300}, 0.1);
    EXPECT_NEAR(host_->GetZoom("Zoom"), (300 - 400) * -0.01f, 1e-4f);

    auto* pan = Whole(static_cast<Pan*>(host_->CreatePan("Pan")));
    // The pan's state is written by hand and no frame follows, so no scan can replace it before
    // the reads.
    pan->Active = true;
    pan->Operations = 4;
    pan->PanPosition = {1, 1};
    EXPECT_EQ(host_->GetPan("Pan"), (Vector2{1, 1}));
    EXPECT_TRUE(host_->isPanning());
    // The zoom read 1 just before; an active pan hides it. The wrapper has to keep the same rule.
    EXPECT_EQ(host_->GetZoom("Zoom"), 0.0f);
    InputWrapper::Mobile = true;
    EXPECT_EQ(InputWrapper::GetZoom("Zoom"), 0.0f);
}

TEST_F(GestureTest, OneFingerPansAtOnceAndAPinchBlocksTwoFingerPanning) {
    Whole(static_cast<Pan*>(host_->CreatePan("Pan")));
    Finger(0, TouchPhase::Began, {300, 300});
    EXPECT_EQ(host_->GetPan("Pan"), (Vector2{300, 300})) << "from its first frame";
    Finger(0, TouchPhase::Moved, {320, 300});
    // The pan gives the finger's position, not its step: 320 and not 20.
    EXPECT_EQ(host_->GetPan("Pan"), (Vector2{320, 300}));
    Finger(0, TouchPhase::Ended, {320, 300});
    Tick();
    Tick();
    EXPECT_EQ(host_->GetPan("Pan"), (Vector2{})) << "no finger";

    Two(TouchPhase::Began, {350, 300}, {450, 300});
    // The distance grows by 40 pixels a frame, from 100 to 300, which is taken for a pinch.
    for (int i = 1; i <= 5; ++i) Two(TouchPhase::Moved, {350 - 20.0f * i, 300}, {450 + 20.0f * i, 300});
    // Moving apart: for a second the pan reads nothing, while the fingers stay down.
    for (int frame = 0; frame < 40; ++frame) {
        // 40 frames of 0.02 s are 0.8 s, so every check falls within that second.
        Two(TouchPhase::Stationary, {250, 300}, {550, 300});
        EXPECT_EQ(host_->GetPan("Pan"), (Vector2{})) << "frame " << frame;
    }
}

TEST_F(MobileTest, TheWrapperReadsTheHostOnlyInMobileMode) {
    host_->CreateMasterControl("Horizontal", "Vertical", ControlSide::Left, ControlType::Stick);
    Button* fire = host_->CreateButton("Fire");
    fire->Position = {0.5f, 0};
    fire->Size = {0.5f, 1};
    Finger(0, TouchPhase::Began, {100, 300});
    Finger(0, TouchPhase::Moved, {164, 300});
    // The host's stick is already at full deflection, 164 - 100 = 64 pixels, and the wrapper must
    // not show it yet.
    EXPECT_EQ(InputWrapper::GetAxis("Horizontal"), 0.0f) << "platform input";
    InputWrapper::Mobile = true;
    EXPECT_NEAR(InputWrapper::GetAxis("Horizontal"), 1.0f, 1e-5f);
    EXPECT_FALSE(InputWrapper::GetButton("Fire"));
    // The stick's finger stays down, so a second one is needed for the button on the right half.
    Finger(1, TouchPhase::Began, {700, 300});
    EXPECT_TRUE(InputWrapper::GetButton("Fire"));
    EXPECT_TRUE(InputWrapper::GetButtonDown("Fire"));
    EXPECT_FALSE(InputWrapper::GetButton("Horizontal")) << "a stick is no button";
}

}  // namespace
}  // namespace input_mobile_test
