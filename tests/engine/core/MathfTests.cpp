/*
 * Checks the scalar helpers of Mathf, most of them against exact numbers and the rest within a
 * small tolerance. Static assertions settle the overload results at compile time. Tables of rows
 * drive the rounding, wrapping, angle and damping suites: each row becomes a test of its own, and
 * the PrintTo overloads give it a readable form in the output. The damping tests play frames by
 * hand: the caller keeps position and velocity between calls and hands both back, since SmoothDamp
 * updates the velocity in place. No state is shared between tests, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <type_traits>
#include <vector>

#include "engine/core/Mathf.h"

namespace engine {
namespace {

// The int overloads must not make mixed calls ambiguous or silently truncate floats.
static_assert(std::is_same_v<decltype(Mathf::Clamp(1.5f, 0, 1)), float>);
// With three ints the result stays int; only a mixed call widens to float.
static_assert(std::is_same_v<decltype(Mathf::Clamp(5, 0, 3)), int>);
static_assert(std::is_same_v<decltype(Mathf::Max(1, 2.5f)), float>);
// Both calls have to be constant expressions to compile here. In the first, 1.5 is cut to the
// bound 1. A value truncated to int beforehand would give 1 as well, which is why the result type
// is asserted separately above.
static_assert(Mathf::Clamp(1.5f, 0, 1) == 1.0f && Mathf::Clamp(-2, 0, 3) == 0);

TEST(Mathf, EpsilonIsTheSmallestPositiveFloat) {
    // denorm_min is the smallest subnormal, about 1.4e-45. It is not
    // numeric_limits<float>::epsilon(), which is the gap after 1.0 and far larger.
    EXPECT_EQ(Mathf::Epsilon, std::numeric_limits<float>::denorm_min());
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    // Half of it lies exactly between 0 and the smallest subnormal, and rounding to even picks 0,
    // so no positive float is smaller.
    EXPECT_EQ(Mathf::Epsilon / 2.0f, 0.0f);
}

// The one expected integer checks both RoundToInt and Round.
struct RoundCase {
    float value;
    int expected;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// RoundCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << c.value;
}

class MathfRound : public ::testing::TestWithParam<RoundCase> {};

TEST_P(MathfRound, HalvesGoToEven) {
    const auto [value, expected] = GetParam();
    EXPECT_EQ(Mathf::RoundToInt(value), expected) << value;
    // For -0.5 this passes whether Round gives 0 or -0, because the two zeros compare equal.
    EXPECT_EQ(Mathf::Round(value), static_cast<float>(expected)) << value;
}

INSTANTIATE_TEST_SUITE_P(Table, MathfRound,
                         ::testing::Values(RoundCase{2.5f, 2}, RoundCase{3.5f, 4}, RoundCase{-2.5f, -2},
                                           RoundCase{-3.5f, -4}, RoundCase{0.5f, 0}, RoundCase{1.5f, 2},
                                           RoundCase{-0.5f, 0}, RoundCase{-1.5f, -2}, RoundCase{2.4999f, 2},
                                           RoundCase{2.5001f, 3}, RoundCase{-2.6f, -3}, RoundCase{0.0f, 0},
                                           RoundCase{8388607.5f, 8388608}, RoundCase{-7.0f, -7}));

TEST(Mathf, FloorAndCeilToInt) {
    // A plain cast to int cuts towards zero and would give 0 here; floor has to go down to -1.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.999f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.001f), 3);
}

// Shared by three suites, hence the neutral names: a and b are the time and the length for Repeat
// and PingPong, and the current and target angle for DeltaAngle. The structured bindings in each
// test give them their role by position, so the field order matters.
struct WrapCase {
    float a;
    float b;
    float expected;
};

void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << "(" << c.a << ", " << c.b << ")";
}

class MathfRepeat : public ::testing::TestWithParam<WrapCase> {};
TEST_P(MathfRepeat, WrapsIntoZeroToLength) {
    const auto [t, length, expected] = GetParam();
    // The tolerance does not wrap round: 2.9999 where 0 is expected for length 3 fails, although
    // the two are close on the circle.
    EXPECT_NEAR(Mathf::Repeat(t, length), expected, 1e-4f) << t << " mod " << length;
}
// Negative times wrap upwards: -1 with length 3 gives 2, where std::fmod would give -1, and -725
// with 360 gives -725 + 3 * 360 = 355. A full length gives 0, so the length itself is not part of
// the range.
INSTANTIATE_TEST_SUITE_P(Table, MathfRepeat,
                         ::testing::Values(WrapCase{5, 3, 2}, WrapCase{-1, 3, 2}, WrapCase{-3, 3, 0},
                                           WrapCase{3, 3, 0}, WrapCase{0, 3, 0}, WrapCase{-0.5f, 360, 359.5f},
                                           WrapCase{725, 360, 5}, WrapCase{-725, 360, 355},
                                           WrapCase{2.5f, 1, 0.5f}));

class MathfPingPong : public ::testing::TestWithParam<WrapCase> {};
TEST_P(MathfPingPong, BouncesBetweenZeroAndLength) {
    const auto [t, length, expected] = GetParam();
    EXPECT_NEAR(Mathf::PingPong(t, length), expected, 1e-4f) << t << " in " << length;
}
// The motion repeats after twice the length. With length 3, time 4 is 1 past the far end and comes
// back to 2, and 7 is 1 into the next round. Negative times follow the same pattern: -6.5 wraps to
// 5.5 within the period of 6 and folds back to 0.5.
INSTANTIATE_TEST_SUITE_P(Table, MathfPingPong,
                         ::testing::Values(WrapCase{0, 3, 0}, WrapCase{1, 3, 1}, WrapCase{3, 3, 3},
                                           WrapCase{4, 3, 2}, WrapCase{6, 3, 0}, WrapCase{7, 3, 1},
                                           WrapCase{-1, 3, 1}, WrapCase{-4, 3, 2}, WrapCase{-6.5f, 3, 0.5f}));

class MathfDeltaAngle : public ::testing::TestWithParam<WrapCase> {};
TEST_P(MathfDeltaAngle, ShortestSignedDifference) {
    const auto [current, target, expected] = GetParam();
    EXPECT_NEAR(Mathf::DeltaAngle(current, target), expected, 1e-4f) << current << " -> " << target;
}
// Results lie above -180 and up to and including 180, so a half turn is +180 from either side
// while 181 becomes -179. From 10 to 350 the plain difference 340 loses a full turn and gives -20;
// from -400 to 40 it is 440, which gives 80.
INSTANTIATE_TEST_SUITE_P(Table, MathfDeltaAngle,
                         ::testing::Values(WrapCase{10, 350, -20}, WrapCase{350, 10, 20},
                                           WrapCase{0, 180, 180}, WrapCase{0, 181, -179},
                                           WrapCase{0, -180, 180}, WrapCase{-90, 270, 0},
                                           WrapCase{720, 10, 10}, WrapCase{-400, 40, 80},
                                           WrapCase{-10, -350, 20}));

TEST(Mathf, LerpClampsAndUnclampedExtrapolates) {
    EXPECT_EQ(Mathf::Lerp(2, 4, 0.5f), 3.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, 2.0f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, -1.0f), 2.0f);
    // Without the clamp the factor 2 carries on past the end: 2 + (4 - 2) * 2 = 6.
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 2.0f), 6.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 9), 1.0f);
    // Equal ends leave a range of zero to divide by; the result for that case is 0 whatever the
    // value.
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 9), 0.0f);
    // Across 0/360 the short way, not back round through 180.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    // The short way from 10 to 350 is -20, and a quarter of it leads to 10 - 5 = 5.
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.25f), 5.0f, 1e-4f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 3.0f), 10.0f);
    EXPECT_LT(Mathf::SmoothStep(0, 10, 0.1f), 1.0f);  // eased, so slower than linear near the ends
}

TEST(Mathf, MoveTowards) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // A step larger than the gap lands on the target: 9 towards 10 by 3 gives 10, not 12. A
    // negative step moves away from it, so 0 towards 10 by -1 gives -1.
    for (const Case& c : std::vector<Case>{
             {0, 10, 3, 3}, {9, 10, 3, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, 10, -1, -1}, {-2, -8, 10, -8}}) {
        EXPECT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
    }
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    // The short way is 20 degrees, less than the step of 30, so the result is the target as given,
    // 10, and not its equivalent 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10, 350, 5), 5.0f, 1e-4f);
}

struct DampCase {
    float deltaTime;
    float smoothTime;
    float from;
    float to;
};

void PrintTo(const DampCase& c, std::ostream* os) {
    *os << "dt " << c.deltaTime << " smooth " << c.smoothTime << " " << c.from << " to " << c.to;
}

class MathfSmoothDamp : public ::testing::TestWithParam<DampCase> {};

// Plays frames until the position equals the target exactly. The limit of 100000 steps turns a
// curve that only creeps closer into a failure instead of a hang.
TEST_P(MathfSmoothDamp, ApproachesWithoutOvershootAndStopsOnArrival) {
    const auto [dt, smoothTime, from, to] = GetParam();
    float current = from;
    float velocity = 0.0f;
    bool arrived = false;
    for (int step = 0; step < 100000 && !arrived; ++step) {
        const float previous = current;
        current = Mathf::SmoothDamp(current, to, velocity, smoothTime, Mathf::Infinity, dt);
        // A NaN velocity would not show in the comparisons below until it had reached the
        // position.
        ASSERT_FALSE(std::isnan(current) || std::isnan(velocity));
        // Monotone towards the target and never past it.
        if (to > from) {
            // Equal neighbours are allowed, so a step too small to change the float does not fail.
            ASSERT_GE(current, previous);
            ASSERT_LE(current, to);
        } else {
            ASSERT_LE(current, previous);
            ASSERT_GE(current, to);
        }
        // Compared without a tolerance, because callers can only detect arrival by equality if the
        // last step returns the target itself.
        arrived = current == to;
    }
    ASSERT_TRUE(arrived) << "never reached the target";
    EXPECT_EQ(velocity, 0.0f);
    // Resting on the target stays there, also on a paused frame.
    EXPECT_EQ(Mathf::SmoothDamp(current, to, velocity, smoothTime, Mathf::Infinity, dt), to);
    EXPECT_EQ(Mathf::SmoothDamp(current, to, velocity, smoothTime, Mathf::Infinity, 0.0f), to);
    EXPECT_EQ(velocity, 0.0f);
}

// The rows cover rising and falling motion, targets across zero, and frames much longer than the
// smoothing time: 2 s against 0.05 s is 40 smoothing times in one call. The last row has a
// smoothing time of zero, which must still give finite numbers.
INSTANTIATE_TEST_SUITE_P(Steps, MathfSmoothDamp,
                         ::testing::Values(DampCase{1.0f / 120, 0.3f, 0, 10},
                                           DampCase{1.0f / 60, 0.3f, 0, 10},
                                           DampCase{1.0f / 30, 0.1f, 10, -5}, DampCase{0.1f, 1.0f, -3, 4},
                                           DampCase{0.5f, 0.1f, 0, 10}, DampCase{2.0f, 0.05f, 100, 0},
                                           DampCase{0.02f, 0.0f, 0, 1}));

TEST(Mathf, SmoothDampStopsOnTheTargetInsteadOfPassingIt) {
    // Fast enough towards the target that this step would carry it past.
    float velocity = 50.0f;
    // At 50 units per second, 1/30 s covers about 1.67 before damping, far more than the 0.1 left.
    // The result is held at the target and the velocity is cleared, so the next call does not push
    // on.
    EXPECT_EQ(Mathf::SmoothDamp(9.9f, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 30), 10.0f);
    EXPECT_EQ(velocity, 0.0f);
    // Moving away at first is not arrival: it turns round and then arrives without passing.
    float current = 0.0f;
    velocity = -50.0f;
    current = Mathf::SmoothDamp(current, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 30);
    EXPECT_LT(current, 0.0f);
    // One step is not enough to turn the motion round, so the loop below has to carry both the
    // position and this velocity on.
    EXPECT_LT(velocity, 0.0f);
    for (int i = 0; i < 1000 && current != 10.0f; ++i) {
        current = Mathf::SmoothDamp(current, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 30);
        ASSERT_LE(current, 10.0f);
    }
    EXPECT_EQ(current, 10.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(Mathf, SmoothDampPausedFrameKeepsState) {
    float velocity = 3.0f;
    // With a time step of zero the velocity of 3 must survive, so that the motion picks up again
    // after a pause as it was.
    EXPECT_EQ(Mathf::SmoothDamp(2.0f, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 2.0f);
    EXPECT_EQ(velocity, 3.0f);
}

TEST(Mathf, SmoothDampMaxSpeedSlowsTheApproach) {
    // Each run keeps its own velocity; sharing one would mix the two motions.
    float freeVelocity = 0.0f, limitedVelocity = 0.0f;
    float free = 0.0f, limited = 0.0f;
    // Thirty steps of 1/30 s make one second. At 2 units per second the limited run covers about 2
    // at most, well under the bound of 5, while the free run is past halfway.
    for (int i = 0; i < 30; ++i) {
        free = Mathf::SmoothDamp(free, 100.0f, freeVelocity, 0.5f, Mathf::Infinity, 1.0f / 30);
        limited = Mathf::SmoothDamp(limited, 100.0f, limitedVelocity, 0.5f, 2.0f, 1.0f / 30);
    }
    EXPECT_GT(free, 50.0f);
    EXPECT_LT(limited, 5.0f);
    EXPECT_GT(limited, 0.0f);
}

TEST(Mathf, SmoothDampAngleTakesTheShortWay) {
    float velocity = 0.0f;
    // Seen from 350 the target 10 counts as 370, so the first step goes up.
    const float next = Mathf::SmoothDampAngle(350.0f, 10.0f, velocity, 0.3f, 1.0f / 30);
    EXPECT_GT(next, 350.0f);  // upwards through 360, not down through 180
    EXPECT_GT(velocity, 0.0f);
}

TEST(Mathf, ApproximatelyIsRelativeWithATinyFloor) {
    // The two floats do differ: 1e-7 rounds to one float step above 1, about 1.19e-7.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The tolerance grows with the operands: 0.5 at a million is a relative difference of 5e-7 and
    // passes, while 2 is 2e-6 and does not.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
    // At zero a relative tolerance shrinks to nothing, so only the tiny absolute floor lets
    // Epsilon through; 1e-30 is already far above it.
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Mathf, SignOfZeroIsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Negative zero compares equal to zero and counts as positive; copying its sign bit would give
    // -1 instead.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
}

TEST(Mathf, MinMaxOfLists) {
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3.0f, -1.0f, 7.5f}), 7.5f);
    EXPECT_EQ(Mathf::Min({4, 9, -2}), -2);
    EXPECT_EQ(Mathf::Max({-4, -9}), -4);
    // An empty list has no element to return, and the result is 0. The element type is spelled out
    // because bare braces do not say whether float or int is meant.
    EXPECT_EQ(Mathf::Min(std::initializer_list<float>{}), 0.0f);
    EXPECT_EQ(Mathf::Max(std::initializer_list<int>{}), 0);
}

TEST(Mathf, PowersOfTwo) {
    struct Case {
        int value;
        bool isPower;
        int next;
        int closest;
    };
    // Zero and negative values are no powers; their next is 0 and their closest is 1. A tie goes
    // up: 6 is 2 away from both 4 and 8 and gives 8, while 5 is nearer to 4. For 100 the distances
    // are 36 to 64 and 28 to 128.
    for (const Case& c : std::vector<Case>{{0, false, 0, 1},
                                           {1, true, 1, 1},
                                           {2, true, 2, 2},
                                           {3, false, 4, 4},
                                           {5, false, 8, 4},
                                           {6, false, 8, 8},
                                           {64, true, 64, 64},
                                           {65, false, 128, 64},
                                           {100, false, 128, 128},
                                           {-4, false, 0, 1},
                                           {(1 << 30) + 1, false, 0, 1 << 30}}) {
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower) << c.value;
        // Above 2^30 the next power would be 2^31, which does not fit in an int, so the call is
        // skipped and the 0 in the last row is never compared. The closest power still exists
        // there: 2^30 + 1 goes down to 2^30.
        if (c.value <= (1 << 30)) {
            EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
        }
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest) << c.value;
    }
}

TEST(Mathf, PerlinNoiseIsSmoothBoundedAndVaried) {
    double sum = 0.0, sumSquares = 0.0;
    int count = 0;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            // The uneven steps land at many different offsets inside the lattice cells. x runs
            // from -11 to about 23.4, so negative coordinates are covered too.
            const float x = i * 0.173f - 11.0f;
            const float y = j * 0.119f + 3.0f;
            const float n = Mathf::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            // Continuous: a tiny step moves the value a little.
            ASSERT_LT(std::fabs(Mathf::PerlinNoise(x + 1e-3f, y) - n), 0.01f);
            ASSERT_LT(std::fabs(Mathf::PerlinNoise(x, y + 1e-3f) - n), 0.01f);
            sum += n;
            sumSquares += n * n;
            ++count;
        }
    }
    const double mean = sum / count;
    // The variance is the mean of the squares minus the square of the mean.
    const double deviation = std::sqrt(sumSquares / count - mean * mean);
    EXPECT_NEAR(mean, 0.5, 0.05);
    // A function that returned 0.5 everywhere would pass the range, continuity and mean checks;
    // only the spread rules it out.
    EXPECT_GT(deviation, 0.08);
    // On the lattice every gradient is dotted with zero.
    EXPECT_EQ(Mathf::PerlinNoise(3.0f, -7.0f), 0.5f);
    // Equal input gives equal output, so no state is carried from call to call.
    EXPECT_EQ(Mathf::PerlinNoise(0.37f, 1.91f), Mathf::PerlinNoise(0.37f, 1.91f));
    // Both axes matter.
    EXPECT_NE(Mathf::PerlinNoise(0.5f, 0.5f), Mathf::PerlinNoise(0.5f, 1.5f));
    EXPECT_NE(Mathf::PerlinNoise(0.5f, 0.5f), Mathf::PerlinNoise(1.5f, 0.5f));
}

TEST(Mathf, GammaCurves) {
    // This is the sRGB curve: ((0.5 + 0.055) / 1.055)^2.4 is about 0.21404. A plain power of 2.2
    // would give about 0.2176 and fail.
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.5f), 0.214041f, 1e-5f);
    EXPECT_NEAR(Mathf::LinearToGammaSpace(0.214041f), 0.5f, 1e-5f);
    EXPECT_NEAR(Mathf::GammaToLinearSpace(1.0f), 1.0f, 1e-6f);
    EXPECT_EQ(Mathf::GammaToLinearSpace(0.0f), 0.0f);
    // The first few values fall on the straight part of the curve near black, the others on the
    // power part. Rounding adds up in v, so the loop may stop just short of 1, which is checked on
    // its own above.
    for (float v = 0.0f; v <= 1.0f; v += 0.01f)
        EXPECT_NEAR(Mathf::LinearToGammaSpace(Mathf::GammaToLinearSpace(v)), v, 1e-5f) << v;
}

}  // namespace
}  // namespace engine
