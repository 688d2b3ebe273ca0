/*
 * Runs immediate-mode GUI code inside real frames and checks what the controls return. Each test
 * puts its GUI calls into the draw function of a GuiUser, schedules input with a script, ticks,
 * and then looks at the variables the function captured. Controls hold no value of their own for
 * the caller: the result of a call is stored and passed in again on the next frame, which is why
 * so many captured variables are both argument and result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Gui.h"
#include "engine/ui/GuiLayout.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using testing_support::UiTest;

namespace {

class GuiUser : public Behaviour {
  public:
    std::function<void()> draw;
    int frames = 0;
    void OnGUI() override {
        ++frames;
        if (draw) draw();
    }
};

class GuiTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        user_ = GameObject::Create("GUI")->AddComponent<GuiUser>();
    }
    // A GUI point (top-left origin) as the input module's mouse position (bottom-left origin).
    static Vector2 Mouse(float x, float y) { return {x, kHeight - y}; }
    // Presses at frame `frame` and releases on the next one.
    void ClickAt(int frame, float x, float y) {
        // Frames are counted from the start of the test, not from this call, so the given frame
        // must still lie ahead. Several scripts can be queued before ticking, as the tests with
        // two clicks do.
        InputScript s;
        s.MouseMove(frame, Mouse(x, y)).MouseDown(frame).MouseUp(frame + 1);
        Input::RunScript(s);
    }
    GuiUser* user_ = nullptr;
};

TEST_F(GuiTest, OnGuiRunsOncePerFrameHeadless) {
    bool inside = false;
    user_->draw = [&] { inside = GUI::InPass(); };
    Ticks(3);
    EXPECT_EQ(user_->frames, 3);
    EXPECT_TRUE(inside);
    EXPECT_FALSE(GUI::InPass());
    EXPECT_TRUE(Rt().guiDrivenByModule);
}

TEST_F(GuiTest, ButtonIsTrueInTheFrameTheClickEndsOnIt) {
    std::vector<int> pressedFrames, missFrames;
    user_->draw = [&] {
        if (GUI::Button({100, 100, 80, 30}, "Play")) pressedFrames.push_back(Time::FrameCount());
        if (GUI::Button({300, 100, 80, 30}, "Quit")) missFrames.push_back(Time::FrameCount());
    };
    ClickAt(2, 140, 115);
    ClickAt(6, 10, 10);  // outside both
    Ticks(8);
    // Pressed in frame 2 and released in frame 3: the button reports the click once, in the frame
    // of the release.
    EXPECT_EQ(pressedFrames, (std::vector<int>{3}));
    EXPECT_TRUE(missFrames.empty());
}

// The world's input asks between passes whether a press is the GUI's: it is over a window or a
// control of the last pass, not over a label, a box or the free screen, and no more once the GUI that
// drew there stops drawing.
TEST_F(GuiTest, TheMouseIsOverTheGuiOnlyWhereTheLastPassDrewAWindowOrAControl) {
    bool drawing = true;
    user_->draw = [&] {
        if (!drawing) return;
        GUI::Window(
            7, {500, 50, 200, 120},
            [](int) {
                GUI::Label({10, 30, 100, 20}, "inside");
            },
            "Panel");
        GUI::Button({100, 100, 80, 30}, "Go");
        GUI::HorizontalSlider({100, 200, 120, 20}, 0.5f, 0.0f, 1.0f);
        GUI::Label({100, 300, 200, 30}, "just words");
        GUI::Box({100, 400, 200, 100}, "a box");
    };
    struct Case {
        float x, y;
        bool over;
    };
    const Case cases[] = {
        {600, 100, true},   // in the window, on its label
        {501, 51, true},    // the window's corner
        {499, 100, false},  // just left of it
        {140, 115, true},   // the button
        {181, 115, false},  // just right of it
        {160, 210, true},   // the slider
        {150, 315, false},  // the label
        {150, 450, false},  // the box
        {10, 590, false},   // free screen
    };
    for (const Case& c : cases) {
        InputScript s;
        // The frame is taken relative to the current one because the loop keeps advancing time
        // from case to case.
        s.MouseMove(Time::FrameCount() + 1, Mouse(c.x, c.y));
        Input::RunScript(s);
        Ticks(2);
        EXPECT_EQ(GUIUtility::MouseOverGUI(), c.over) << c.x << ", " << c.y;
        EXPECT_EQ(GUIUtility::PointOverGUI(Mouse(c.x, c.y)), c.over) << c.x << ", " << c.y;
    }
    // One pass that draws nothing must be enough to drop the areas remembered from the pass
    // before.
    drawing = false;
    Ticks(1);
    EXPECT_FALSE(GUIUtility::PointOverGUI(Mouse(140, 115)));
    EXPECT_FALSE(GUIUtility::PointOverGUI(Mouse(600, 100)));
}

TEST_F(GuiTest, PressAndReleaseInOneFrameStillClicks) {
    int clicks = 0;
    user_->draw = [&] { clicks += GUI::Button({100, 100, 80, 30}, "Go"); };
    InputScript s;
    s.MouseMove(1, Mouse(120, 110)).MouseDown(2).MouseUp(2);
    Input::RunScript(s);
    Ticks(4);
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiTest, GroupsOffsetTheirControls) {
    int clicks = 0;
    std::vector<Vector2> seen;
    user_->draw = [&] {
        // Inside the group both controls and mouse positions count from (200, 150). The button
        // covers x 210 to 230 and y 160 to 180 on screen, and a press at (15, 15) reads as (15 -
        // 200, 15 - 150) = (-185, -135).
        GUI::BeginGroup({200, 150, 100, 100});
        clicks += GUI::Button({10, 10, 20, 20}, "x");
        if (GUIEvent::Current().type == GUIEventType::MouseDown)
            seen.push_back(GUIEvent::Current().MousePosition());
        GUI::EndGroup();
    };
    ClickAt(2, 215, 165);
    ClickAt(5, 15, 15);  // where the button would be without the group
    Ticks(7);
    EXPECT_EQ(clicks, 1);
    // The presses at (215, 165) and (15, 15) in the group's frame.
    EXPECT_EQ(seen, (std::vector<Vector2>{{15, 15}, {-185, -135}}));
}

TEST_F(GuiTest, ToggleAndSelectionGridChangeOnClick) {
    bool on = false;
    int selected = 0;
    user_->draw = [&] {
        on = GUI::Toggle({10, 10, 100, 20}, on, "Sound");
        // Three columns share a width of 300, so x = 160 lies 150 into the grid, in the second
        // cell, which is index 1.
        selected = GUI::SelectionGrid({10, 100, 300, 30}, selected, {"All", "A", "B"}, 3);
    };
    ClickAt(2, 15, 20);
    ClickAt(5, 160, 115);
    Ticks(7);
    EXPECT_TRUE(on);
    EXPECT_EQ(selected, 1);
}

TEST_F(GuiTest, HorizontalSliderTakesTheClickedValue) {
    float value = 0;
    int whole = 0;
    user_->draw = [&] {
        value = GUI::HorizontalSlider({100, 200, 200, 20}, value, 0.0f, 10.0f);
        // The integer slider gives whole steps: a click at x = 260 is about 0.8 of the way along,
        // near 3.2 on a range of 0 to 4, and comes back as 3.
        whole = GUI::HorizontalSlider({100, 300, 200, 20}, whole, 0, 4);
    };
    ClickAt(2, 200, 210);
    ClickAt(5, 260, 310);
    Ticks(7);
    EXPECT_NEAR(value, 5.0f, 0.06f);
    EXPECT_EQ(whole, 3);
}

TEST_F(GuiTest, TextFieldTakesTypedText) {
    std::string text = "ab";
    user_->draw = [&] { text = GUI::TextField({50, 50, 200, 24}, text); };
    ClickAt(2, 100, 60);
    InputScript s;
    // The click in frames 2 and 3 has to come first, as it gives the field the keyboard; the
    // letter then lands after the existing text.
    s.Text(5, "c");
    Input::RunScript(s);
    Ticks(6);
    EXPECT_EQ(text, "abc");
}

TEST_F(GuiTest, WindowsKeepTheRectTheGameStoresBack) {
    Rect rect{200, 100, 320, 200};
    int inside = 0;
    user_->draw = [&] {
        rect = GUI::Window(
            7, rect,
            [&](int id) {
                EXPECT_EQ(id, 7);
                inside += GUI::Button({10, 40, 100, 30}, "In");
            },
            "Settings");
    };
    Ticks(2);
    EXPECT_EQ(rect, (Rect{200, 100, 320, 200}));
    // Controls in a window count from its corner: the button covers x 210 to 310 and y 140 to 170
    // on screen, so (250, 155) hits it.
    ClickAt(3, 250, 155);
    Ticks(3);
    EXPECT_EQ(inside, 1);
    // The rectangle passed in must win over the one the window had in earlier frames, or the game
    // could not move it.
    rect = {50, 60, 320, 200};  // the game moves it
    Ticks(2);
    EXPECT_EQ(rect, (Rect{50, 60, 320, 200}));
}

TEST_F(GuiTest, LayoutControlsFlowAndReportTheirRects) {
    Rect first, second;
    int clicks = 0;
    user_->draw = [&] {
        GUILayout::BeginArea({100, 100, 300, 300});
        GUILayout::Label("Title");
        // Refers to the control laid out just before, so it has to be read before the next layout
        // call.
        first = GUILayout::GetLastRect();
        clicks += GUILayout::Button("Press me", {GUILayout::Width(150), GUILayout::Height(30)});
        second = GUILayout::GetLastRect();
        GUILayout::EndArea();
    };
    Tick();
    EXPECT_GT(second.y, first.y + first.height - 1);
    EXPECT_EQ(second.width, 150);
    EXPECT_EQ(second.height, 30);
    // The reported rectangles count from the area's corner, so its origin of (100, 100) is added
    // to get a screen point. The earlier tick is needed to know the rectangle at all.
    ClickAt(3, 100 + second.x + 10, 100 + second.y + 10);
    Ticks(4);
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiTest, UnbalancedCallsAreClosedAndTheFrameGoesOn) {
    int frames = 0;
    user_->draw = [&] {
        ++frames;
        GUI::BeginGroup({0, 0, 100, 100});
        // Leaves the group open in the first frame. The pass has to survive the exception, close
        // the group and log it; the two later frames are balanced, so the message appears once.
        if (frames == 1) throw std::runtime_error("boom");
        GUI::EndGroup();
    };
    LogCapture log;
    Ticks(3);
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "GUI: a Begin call of this frame was not ended; it is closed now"));
    EXPECT_EQ(log.Count("GUI: a Begin call of this frame was not ended; it is closed now"), 1);
}

TEST_F(GuiTest, RotateAroundPivotTurnsClockwiseOnScreen) {
    Matrix4x4 m;
    user_->draw = [&] {
        GUI::RotateAroundPivot(90, {100, 100});
        m = GUI::GetMatrix();
    };
    Tick();
    // GUI y grows downwards, so a clockwise quarter turn takes the point 10 to the right of the
    // pivot to 10 below it, (100, 110).
    const Vector3 p = m.MultiplyPoint3x4({110, 100, 0});
    EXPECT_NEAR(p.x, 100, 1e-4f);
    EXPECT_NEAR(p.y, 110, 1e-4f);
    user_->draw = [&] { m = GUI::GetMatrix(); };
    Tick();
    EXPECT_TRUE(m == Matrix4x4::Identity());  // reset for each frame
}

TEST_F(GuiTest, HotControlAndEventTypesFollowTheMouse) {
    std::vector<GUIEventType> types;
    int id = 0;
    user_->draw = [&] {
        id = GUIUtility::GetControlID(FocusType::Passive);
        const GUIEvent& e = GUIEvent::Current();
        types.push_back(e.type);
        // The press claims the mouse for this control, and the release gives it back only if this
        // control still holds it.
        if (e.type == GUIEventType::MouseDown) GUIUtility::SetHotControl(id);
        if (e.type == GUIEventType::MouseUp && GUIUtility::HotControl() == id) GUIUtility::SetHotControl(0);
    };
    ClickAt(2, 10, 10);
    // Frame 1 has no input and so yields a repaint; the press and the release fill frames 2 and 3,
    // one event per frame.
    Tick();
    const int firstId = id;
    Ticks(2);
    EXPECT_EQ(id, firstId);  // same call, same id
    EXPECT_EQ(GUIUtility::HotControl(), 0);
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[0], GUIEventType::Repaint);
    EXPECT_EQ(types[1], GUIEventType::MouseDown);
    EXPECT_EQ(types[2], GUIEventType::MouseUp);
}

}  // namespace
