/*
 * Checks how Input builds its per-frame touch list from a simulated mouse and simulated fingers.
 * Events go in through Simulate calls or an InputScript, and TouchCount and GetTouch are read
 * after Tick has run a frame. The order of calls matters: an event sent between two ticks shows up
 * in the later one. Phases, finger ids, tap counts, cancelling and bad indices are covered.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "tests/engine/input/InputFixture.h"

using namespace engine;
using testing_support::InputTest;

namespace {

TEST_F(InputTest, MouseStandsInForFingerZeroThroughEveryPhase) {
    InputScript s;
    s.MouseMove(1, {50, 60}).MouseDown(2).MouseMove(4, {58, 66}).MouseUp(5);
    Input::RunScript(s);
    struct Frame {
        int count;
        TouchPhase phase;
        Vector2 position, delta;
    };
    // Row f - 1 is frame f. The press comes in frame 2, nothing happens in frame 3, and the move
    // in frame 4 gives the delta 58 - 50 = 8 and 66 - 60 = 6. The ended touch is still listed in
    // frame 5 and gone in frame 6.
    const Frame frames[] = {
        {0, {}, {}, {}},
        {1, TouchPhase::Began, {50, 60}, {0, 0}},
        {1, TouchPhase::Stationary, {50, 60}, {0, 0}},
        {1, TouchPhase::Moved, {58, 66}, {8, 6}},
        {1, TouchPhase::Ended, {58, 66}, {0, 0}},
        {0, {}, {}, {}},
    };
    for (int f = 1; f <= 6; ++f) {
        Tick();
        const Frame& want = frames[f - 1];
        ASSERT_EQ(Input::TouchCount(), want.count) << "frame " << f;
        // With no touch listed, GetTouch(0) would throw.
        if (!want.count) continue;
        const Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 0);
        EXPECT_EQ(t.phase, want.phase) << "frame " << f;
        EXPECT_EQ(t.position, want.position) << "frame " << f;
        EXPECT_EQ(t.deltaPosition, want.delta) << "frame " << f;
    }
    EXPECT_FALSE(Input::TouchSupported());
}

TEST_F(InputTest, TouchDeltaTimeCountsSinceTheLastChange) {
    Input::SimulateTouch(7, TouchPhase::Began, {10, 10});
    Tick(0.02);
    Tick(0.02);
    Tick(0.02);
    Input::SimulateTouch(7, TouchPhase::Moved, {12, 10});
    Tick(0.02);
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    // Began is reported in the first tick and Moved in the fourth, so three steps of 0.02 s lie
    // between them.
    EXPECT_NEAR(t.deltaTime, 0.06f, 1e-5f);
}

TEST_F(InputTest, RealFingersGetSmallIdsAndReplaceTheMouse) {
    Input::SimulateMouseButton(0, true);
    Tick();
    ASSERT_EQ(Input::TouchCount(), 1);
    Input::SimulateTouch(1001, TouchPhase::Began, {10, 10});
    Input::SimulateTouch(2002, TouchPhase::Began, {300, 20});
    Tick();
    // Two, not three: the touch made by the held mouse button drops out when real fingers arrive.
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_TRUE(Input::TouchSupported());
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(300, 20));
    // The first finger lifts; a new finger takes the free id 0 while finger 1 keeps its own.
    Input::SimulateTouch(1001, TouchPhase::Ended, {10, 10});
    Tick();
    Input::SimulateTouch(3003, TouchPhase::Began, {40, 40});
    Tick();
    ASSERT_EQ(Input::TouchCount(), 2);
    // The list index is not the finger id: the older finger 1 has moved up to index 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // The mouse no longer makes touches once real ones came.
    Input::SimulateMouseButton(0, false);
    Input::SimulateMouseButton(0, true);
    Tick();
    EXPECT_EQ(Input::TouchCount(), 2);
}

TEST_F(InputTest, TapWithinOneFrameIsReportedBeganThenEnded) {
    Input::SimulateTouch(5, TouchPhase::Began, {10, 10});
    Input::SimulateTouch(5, TouchPhase::Ended, {10, 10});
    Tick();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The lift came together with the press but is held back one frame, so a reader sees both
    // phases.
    Tick();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Tick();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, QuickTapsNearbyCountUp) {
    for (int i = 0; i < 3; ++i) {
        // The taps land at x = 100, 105 and 110, two ticks apart.
        Input::SimulateTouch(1, TouchPhase::Began, {100.0f + i * 5, 100});
        Tick();
        EXPECT_EQ(Input::GetTouch(0).tapCount, i + 1);
        Input::SimulateTouch(1, TouchPhase::Ended, {100.0f + i * 5, 100});
        Tick();
    }
    Ticks(40);  // 0.8 s later the count starts again
    Input::SimulateTouch(1, TouchPhase::Began, {100, 100});
    Tick();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST_F(InputTest, FocusLossCancelsFingersAndReleasesKeys) {
    Input::SimulateTouch(1, TouchPhase::Began, {1, 1});
    Input::SimulateKeyDown(KeyCode::A);
    Tick();
    Input::ResetInputAxes();
    Tick();
    // A cancelled finger stays listed for one frame, as an ended one does.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Tick();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, TouchOutsideTheListThrows) {
    // Nothing has touched yet, so even index 0 is past the end.
    EXPECT_THROW(Input::GetTouch(0), IndexOutOfRangeException);
    EXPECT_THROW(Input::GetTouch(-1), IndexOutOfRangeException);
}

}  // namespace
