// The touch widgets: the stick rule, two fingers on two pads, the fire button's look switch and the
// steering wheel.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/VirtualControls.h"
#include "game/input/widgets/JoyPad.h"
#include "game/input/widgets/LookControlsSwitcher.h"
#include "game/input/widgets/Wheel.h"
#include "tests/engine/ui/UiFixture.h"

namespace input_widgets_test {
namespace {

using DunorGame::InputSystem::JoyPad;
using DunorGame::InputSystem::LookControlsSwitcher;
using DunorGame::InputSystem::Wheel;
using engine::InputScript;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;
using engine::VirtualInput;

// Tests the touch widgets through what they report to VirtualInput. The stick's formula is tried
// on a bare pad without any UI; the pads and the fire button get scripted touches that pass
// through the event system frame by frame; the wheel is handed its pointer events directly. The
// fixtures build each widget on an inactive object and switch it on once its parts are set.
struct StickCase {
    float limit;
    int range;
    float offset;
    float expected;
};

class StickRule : public ::testing::TestWithParam<StickCase> {};

// The offset is divided by the range and held within 1, then the dead zone is cut off and the rest
// stretched: 60 / 100 = 0.6, and (0.6 - 0.2) / (1 - 0.2) = 0.5. Each axis is treated alone, which
// the opposite sign on y shows.
TEST_P(StickRule, CutsTheDeadZoneAndScalesToTheRange) {
    const StickCase c = GetParam();
    JoyPad pad;
    pad.JoySensitivityLimit = c.limit;
    pad.MovementRange = c.range;
    const Vector3 v = pad.GetJoyValue({c.offset, -c.offset, 0});
    EXPECT_NEAR(v.x, c.expected, 1e-6f);
    EXPECT_NEAR(v.y, -c.expected, 1e-6f);
    EXPECT_EQ(v.z, 0.0f);
}

// The last four rows are settings the formula cannot work with: a limit of 1 would divide by zero,
// as would a range of 0, and limits above 1 or below 0 make no sense. All of them read as zero.
INSTANTIATE_TEST_SUITE_P(Table, StickRule,
                         ::testing::Values(StickCase{0.2f, 100, 20, 0.0f}, StickCase{0.2f, 100, 60, 0.5f},
                                           StickCase{0.2f, 100, 100, 1.0f}, StickCase{0.2f, 100, 250, 1.0f},
                                           StickCase{0.2f, 100, -60, -0.5f}, StickCase{0.0f, 100, 35, 0.35f},
                                           StickCase{1.0f, 100, 60, 0.0f}, StickCase{1.5f, 100, 60, 0.0f},
                                           StickCase{-0.1f, 100, 60, 0.0f}, StickCase{0.2f, 0, 60, 0.0f}));

class WidgetTest : public testing_support::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        VirtualInput::SetActiveInputMethod(engine::ActiveInputMethod::Touch);
        NewEventSystem();
        canvas_ = NewCanvas();
    }
    // A pad over a square of the screen, its thumb and base on its centre.
    JoyPad* NewPad(const std::string& name, Vector2 centre, const std::string& h, const std::string& v,
                   engine::Transform* parent = nullptr) {
        auto* image = NewWidget(name, parent ? parent : canvas_->GetTransform(), centre, {300, 300});
        engine::GameObject* go = image->GetGameObject();
        auto* thumb = NewWidget("Thumb", go->GetTransform(), {150, 150}, {60, 60});
        auto* base = NewWidget("Base", go->GetTransform(), {150, 150}, {120, 120});
        // The pictures take no raycasts, so a press on the thumb reaches the pad beneath it.
        thumb->raycastTarget = base->raycastTarget = false;
        // Added to an active object, the pad would be enabled at once, before it has its thumb,
        // its base and its axis names.
        go->SetActive(false);
        auto* pad = go->AddComponent<JoyPad>();
        pad->Thumb = thumb->GetGameObject();
        pad->Base = base->GetGameObject();
        pad->HorizontalAxisName = h;
        pad->VerticalAxisName = v;
        go->SetActive(true);
        return pad;
    }
    void Run(InputScript& s, int frames) {
        engine::Input::RunScript(s);
        Ticks(frames);
    }
    // Scripts name absolute frames, and the current one is already over, so the next is the
    // earliest an event can use.
    static int Next() { return engine::Time::FrameCount() + 1; }
    engine::Canvas* canvas_ = nullptr;
};

TEST_F(WidgetTest, LiftingOneFingerLeavesThePadOfTheOtherAlone) {
    JoyPad* move = NewPad("Move", {200, 200}, "Horizontal", "Vertical");
    // This pad works purely as a stick and the other purely as a swipe pad, so each axis has one
    // clear source.
    move->UsePad = false;
    JoyPad* look = NewPad("Look", {600, 300}, "Horizontal_R", "Vertical_R");
    look->PadControlStyle = JoyPad::ControlStyle::Look;
    look->UseJoy = false;
    Tick();
    InputScript s;
    const int f = Next();
    // Both fingers land in the same frame, finger 0 first, so finger 1 starts as second in the
    // touch list.
    s.Touch(f, 0, TouchPhase::Began, {200, 200})
        .Touch(f, 1, TouchPhase::Began, {600, 300})
        .Touch(f + 2, 0, TouchPhase::Moved, {260, 200});
    Run(s, 5);
    ASSERT_TRUE(move->Dragging());
    ASSERT_TRUE(look->Dragging());
    EXPECT_EQ(look->PointerId(), 1);
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), 0.6f, 1e-4f);
    // Kept to prove that the look pad's thumb does not twitch when the other finger goes.
    const Vector3 lookThumb = look->Thumb->GetTransform()->Position();

    InputScript lift;
    lift.Touch(Next(), 0, TouchPhase::Ended, {260, 200});
    // The first pass lifts the finger; the other three watch the frames after it, when the list
    // has become shorter.
    for (int i = 0; i < 4; ++i) {
        if (i == 0) engine::Input::RunScript(lift);
        Tick();
        // The second finger is now first in the touch list; its pad must not read another finger.
        EXPECT_EQ(VirtualInput::GetAxis("Horizontal_R"), 0.0f) << "frame " << i;
        EXPECT_EQ(VirtualInput::GetAxis("Vertical_R"), 0.0f) << "frame " << i;
    }
    EXPECT_FALSE(move->Dragging());
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(look->Thumb->GetTransform()->Position(), lookThumb);
    EXPECT_TRUE(look->Dragging());

    InputScript drag;
    drag.Touch(Next(), 1, TouchPhase::Moved, {680, 300});
    Run(drag, 1);
    // In the look style a swipe is measured against the screen: 680 - 600 = 80 pixels over its
    // width.
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal_R"), 80.0f / kWidth, 1e-5f)
        << "the look pad still follows its own finger";
}

// With both ways of reading left on, a moving finger gives the direction of its swipe at full
// length, however short the step, and a resting one gives the thumb's offset.
TEST_F(WidgetTest, ASwipeFingerThatStopsHandsOverToTheStick) {
    JoyPad* pad = NewPad("Pad", {200, 200}, "Horizontal", "Vertical");
    Tick();
    InputScript s;
    const int f = Next();
    s.Touch(f, 0, TouchPhase::Began, {200, 200}).Touch(f + 1, 0, TouchPhase::Moved, {240, 200});
    Run(s, 2);
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), 1.0f, 1e-5f) << "moving: the swipe direction";
    // A frame without an event is a finger that has stopped. 40 pixels from the press then read as
    // 0.4.
    Tick();
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), 0.4f, 1e-4f) << "still: the thumb's offset";
    EXPECT_NEAR(pad->PointerDelta().x, 0.4f, 1e-4f);
}

TEST_F(WidgetTest, DisablingAHeldFireButtonReleasesEverything) {
    engine::GameObject* panel = NewUiObject("Panel", canvas_->GetTransform());
    // The panel fills the canvas, so its children can be placed in screen positions.
    RT(panel)->SetAnchorMin({0, 0});
    RT(panel)->SetAnchorMax({1, 1});
    RT(panel)->SetSizeDelta({0, 0});
    auto* lookPad = NewWidget<engine::TouchPad>("LookPad", panel->GetTransform(), {600, 300}, {400, 400});
    lookPad->horizontalAxisName = "Horizontal_R";
    lookPad->verticalAxisName = "Vertical_R";
    JoyPad* aim = NewPad("Fire", {600, 200}, "Horizontal_R", "Vertical_R", panel->GetTransform());
    aim->PadControlStyle = JoyPad::ControlStyle::Look;
    // Both pads write the same two axes, so only one may be on at a time. The look pad has them
    // until the fire button is pressed.
    aim->SetEnabled(false);
    engine::GameObject* fire = aim->GetGameObject();
    fire->AddComponent<engine::ButtonHandler>()->Name = "Fire";
    // The switcher looks for its parts while it is being added, so the pads and the button handler
    // have to exist by now.
    auto* switcher = fire->AddComponent<LookControlsSwitcher>();
    ASSERT_TRUE(switcher->Enabled());
    EXPECT_EQ(switcher->TouchPad.Get(), lookPad);
    Tick();
    const Vector3 home = aim->Thumb->GetTransform()->Position();

    InputScript s;
    const int f = Next();
    // Finger 3 is used so that a widget counting on finger 0 would fail.
    s.Touch(f, 3, TouchPhase::Began, {600, 200}).Touch(f + 1, 3, TouchPhase::Moved, {650, 230});
    Run(s, 3);
    // One finger holds two buttons, and the look axes have moved from the look pad to the fire
    // button's own pad.
    EXPECT_TRUE(VirtualInput::GetButton("Aim"));
    EXPECT_TRUE(VirtualInput::GetButton("Fire"));
    EXPECT_FALSE(lookPad->Enabled());
    EXPECT_TRUE(aim->Enabled());
    EXPECT_NE(aim->Thumb->GetTransform()->Position(), home);

    // No finger is lifted and no frame runs before the checks, so being disabled has to release
    // the buttons, drop the axes and bring the thumb home by itself.
    panel->SetActive(false);
    EXPECT_FALSE(VirtualInput::GetButton("Aim"));
    EXPECT_FALSE(VirtualInput::GetButton("Fire"));
    EXPECT_FALSE(aim->Dragging());
    EXPECT_FALSE(VirtualInput::AxisExists("Horizontal_R"));
    EXPECT_EQ(aim->Thumb->GetTransform()->Position(), home);
}

TEST_F(WidgetTest, SwitcherWithoutItsPartsLogsAndTurnsItselfOff) {
    // The message comes while the component is being added, so the capture has to start earlier.
    engine::LogCapture log;
    engine::GameObject* lone = NewUiObject("Lone", canvas_->GetTransform());
    auto* switcher = lone->AddComponent<LookControlsSwitcher>();
    EXPECT_FALSE(switcher->Enabled());
    // This has to stop the test, because taking the last entry of an empty list is undefined.
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_NE(log.Entries().back().text.find("Can't find TouchPad"), std::string::npos)
        << log.Entries().back().text;
}

// A wheel of 200 by 200 pixels centred on (300, 300), turning 90 degrees at most to either side.
class WheelTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        auto* area = NewWidget("WheelArea", canvas_->GetTransform(), {300, 300}, {200, 200});
        auto* image = NewWidget("WheelImage", area->GetTransform(), {100, 100}, {200, 200});
        area->GetGameObject()->SetActive(false);
        wheel_ = area->GetGameObject()->AddComponent<Wheel>();
        wheel_->WheelImage = image->GetGameObject();
        wheel_->MaxMinRotationAngle = 90;
        area->GetGameObject()->SetActive(true);
        Tick();
    }
    // A pointer on the rim of the wheel as it sits after the press at (400, 300), at an angle.
    static Vector2 Rim(float degrees) {
        const float a = degrees * 3.14159265f / 180;
        return {300 + 100 * std::cos(a), 300 + 100 * std::sin(a)};
    }
    // Calls the handler without the event system or a frame, so each call is exactly one step of
    // the wheel.
    void Drag(Vector2 p) {
        engine::PointerEventData e;
        e.position = p;
        wheel_->OnDrag(e);
    }
    float Axis() const { return VirtualInput::GetAxis("Horizontal"); }
    Wheel* wheel_ = nullptr;
};

TEST_F(WheelTest, TurnsWithTheFingerAndIgnoresTheJumpAcrossTheVertical) {
    EXPECT_NEAR(wheel_->WheelRadius(), 100.0f, 1e-3f);
    engine::PointerEventData down;
    down.position = {400, 300};
    wheel_->OnPointerDown(down);
    EXPECT_TRUE(wheel_->IsSteering());
    Drag(Rim(30));
    EXPECT_NEAR(wheel_->CurrentAngle(), 30.0f, 1e-3f);
    EXPECT_NEAR(Axis(), 30.0f / 90, 1e-5f);
    Drag(Rim(80));
    Drag(Rim(100));  // atan flips from 80 to -80 here: not a turn of -160
    // The step is dropped but its position is remembered: the next drag counts from 100 to 120,
    // and 80 + 20 = 100 is held at 90.
    EXPECT_NEAR(wheel_->CurrentAngle(), 80.0f, 1e-3f);
    Drag(Rim(120));
    EXPECT_NEAR(wheel_->CurrentAngle(), 90.0f, 1e-3f) << "held at full lock";
    EXPECT_NEAR(Axis(), 1.0f, 1e-5f);
}

// At the centre the finger has no direction, so the step is ignored and the last good one is kept:
// the drag to 40 adds 20 to 20. Starting over from zero would give 60.
TEST_F(WheelTest, AFingerOnTheCentreLeavesTheAngleAsItWas) {
    engine::PointerEventData down;
    down.position = {400, 300};
    wheel_->OnPointerDown(down);
    Drag(Rim(20));
    Drag({300, 300});
    EXPECT_TRUE(std::isfinite(wheel_->CurrentAngle()));
    EXPECT_NEAR(wheel_->CurrentAngle(), 20.0f, 1e-3f);
    EXPECT_NEAR(Axis(), 20.0f / 90, 1e-5f);
    Drag(Rim(40));
    EXPECT_NEAR(wheel_->CurrentAngle(), 40.0f, 1e-3f);
}

TEST_F(WheelTest, ReturnsToTheCentreAfterRelease) {
    engine::PointerEventData down;
    down.position = {400, 300};
    wheel_->OnPointerDown(down);
    Drag(Rim(60));
    wheel_->OnPointerUp(down);
    // Set before the first frame after the release, so the whole return runs at this rate: 10 *
    // 0.02 = 0.2 of the remaining angle per frame, which leaves 60 * 0.8^5, about 19.66 degrees.
    wheel_->WheelMoveSmoothness = 10;
    float previous = wheel_->CurrentAngle();
    for (int i = 0; i < 5; ++i) {
        Tick(0.02);
        EXPECT_LT(wheel_->CurrentAngle(), previous);
        EXPECT_GT(wheel_->CurrentAngle(), 0.0f);
        previous = wheel_->CurrentAngle();
    }
    EXPECT_NEAR(previous, 60.0f * std::pow(0.8f, 5), 1e-2f);
    // The axis follows the wheel on its way back instead of dropping to zero at the release.
    EXPECT_NEAR(Axis(), previous / 90, 1e-5f);
    // 100 * 0.02 = 2 would carry the wheel as far to the other side; the step is held at 1 and
    // ends exactly on zero.
    wheel_->WheelMoveSmoothness = 100;  // the whole way in one step
    Tick(0.02);
    EXPECT_EQ(wheel_->CurrentAngle(), 0.0f);
}

}  // namespace
}  // namespace input_widgets_test
