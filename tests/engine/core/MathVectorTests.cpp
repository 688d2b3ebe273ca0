/*
 * Checks the two-, three- and four-component vectors, covering normalisation, products, angles,
 * projections, interpolation and smoothed motion. Two kinds of comparison are used on purpose:
 * Equals demands identical components and guards promises such as exact arrival, while Near and
 * EXPECT_NEAR allow for rounding. Where no hand-worked value is handy, another part of the library
 * serves as the reference: quaternion turns for signed angles and the scalar SmoothDamp for the
 * vector one. Degenerate inputs such as zero, parallel and opposite vectors recur throughout,
 * since there a division by length could produce NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "tests/engine/core/MathTestSupport.h"

namespace engine {
namespace {

using test::Near;

// One row feeds several vector types; a row with z = 0 is also run as a Vector2.
struct NormalizeCase {
    Vector3 input;
    Vector3 expected;
};

// Prints only the input, using the Vector3 printer from the support header, which is enough to
// identify the row.
void PrintTo(const NormalizeCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.input);
}

class VectorNormalize : public ::testing::TestWithParam<NormalizeCase> {};

// Every vector type must agree on the threshold: at or below 1e-5 the result is exactly zero.
TEST_P(VectorNormalize, TinyVectorsBecomeZero) {
    const auto [input, expected] = GetParam();
    const Vector3 n3 = input.Normalized();
    EXPECT_TRUE(Near(n3, expected, 1e-6f));
    // The binding is const, so the in-place form needs its own copy. It must match the returning
    // form exactly, not just closely.
    Vector3 inPlace = input;
    inPlace.Normalize();
    EXPECT_TRUE(inPlace.Equals(n3));
    // With w = 0 the four-component length equals the three-component one, so the same expected
    // value applies.
    const Vector4 n4 = Vector4{input.x, input.y, input.z, 0.0f}.Normalized();
    EXPECT_TRUE(Near(Vector3(n4), expected, 1e-6f));
    // Dropping a non-zero z would change the length: (3, 0, 4) would shrink to (3, 0) and
    // normalise to (1, 0) instead of (0.6, 0).
    if (input.z == 0.0f) {
        EXPECT_TRUE(Near(Vector2(input).Normalized(), Vector2(expected), 1e-6f));
    }
    if (expected.Equals(Vector3::Zero())) {
        EXPECT_TRUE(n3.Equals(Vector3::Zero()));  // exactly zero, no NaN from a 0/0
        EXPECT_TRUE(n4.Equals(Vector4::Zero()));
    }
}

// The rows bracket the threshold: a length of 1e-5 and the diagonal of about 9.9e-6 give zero,
// while 2e-5 gives a unit vector. Squaring 1e-30 underflows to 0 in float, so that row reaches a
// zero length from a non-zero input.
INSTANTIATE_TEST_SUITE_P(
    Table, VectorNormalize,
    ::testing::Values(NormalizeCase{{0, 0, 0}, {0, 0, 0}}, NormalizeCase{{1e-5f, 0, 0}, {0, 0, 0}},
                      NormalizeCase{{7e-6f, 7e-6f, 0}, {0, 0, 0}}, NormalizeCase{{2e-5f, 0, 0}, {1, 0, 0}},
                      NormalizeCase{{3, 0, 4}, {0.6f, 0, 0.8f}}, NormalizeCase{{0, -1e-30f, 0}, {0, 0, 0}}));

// The == operator forgives differences up to about 1e-5 and Equals forgives none: an offset of
// 5e-6 passes the first and fails the second, and 2e-5 fails both.
TEST(Vector3, EqualityTolerance) {
    const Vector3 a{1, 2, 3};
    EXPECT_EQ(a, (Vector3{1, 2, 3.000005f}));
    EXPECT_NE(a, (Vector3{1, 2, 3.00002f}));
    EXPECT_FALSE(a.Equals(Vector3{1, 2, 3.000005f}));
    // Infinity minus infinity is NaN, so a comparison based only on differences would call these
    // two unequal.
    EXPECT_EQ(Vector3::PositiveInfinity(), Vector3::PositiveInfinity());
    EXPECT_NE(Vector3::PositiveInfinity(), Vector3::NegativeInfinity());
}

// The three axes follow one another in the cycle right, up, forward, and each neighbouring pair
// yields the third. Swapping the operands negates the result.
TEST(Vector3, LeftHandedCross) {
    EXPECT_TRUE(Vector3::Cross(Vector3::Right(), Vector3::Up()).Equals(Vector3::Forward()));
    EXPECT_TRUE(Vector3::Cross(Vector3::Up(), Vector3::Forward()).Equals(Vector3::Right()));
    EXPECT_TRUE(Vector3::Cross(Vector3::Forward(), Vector3::Right()).Equals(Vector3::Up()));
    EXPECT_TRUE(Vector3::Cross(Vector3::Up(), Vector3::Right()).Equals(Vector3::Back()));
}

TEST(Vector3, IndexingAndConversions) {
    Vector3 v{1, 2, 3};
    // Indexing returns a reference, so this write changes z, and the conversions below see 5
    // rather than 3.
    v[2] = 5;
    EXPECT_EQ(v[0] + v[1] + v[2], 8.0f);
    // An index outside the components throws, on either side of the range, instead of reading
    // neighbouring memory.
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW((Vector2{}[-1]), std::out_of_range);
    const Vector2 flat = v;
    EXPECT_TRUE(flat.Equals(Vector2{1, 2}));
    const Vector3 lifted = Vector2{4, 5};
    EXPECT_TRUE(lifted.Equals(Vector3{4, 5, 0}));
    // Widening fills the new components with 0, w included, so a converted vector has w = 0 and
    // not the 1 that a position needs in homogeneous coordinates. Narrowing drops the trailing
    // components.
    const Vector4 homogeneous = v;
    EXPECT_TRUE(homogeneous.Equals(Vector4{1, 2, 5, 0}));
    EXPECT_TRUE(Vector3(Vector4{1, 2, 3, 4}).Equals(Vector3{1, 2, 3}));
}

TEST(Vector3, AngleAndSignedAngle) {
    struct Case {
        Vector3 from, to;
        float expected;
    };
    // Lengths do not influence the angle, as the row scaled by 5 shows. When a vector is zero or
    // extremely short its direction means nothing, and the result is 0 instead of NaN.
    for (const Case& c : std::vector<Case>{{Vector3::Forward(), Vector3::Right(), 90},
                                           {Vector3::Forward(), Vector3::Back(), 180},
                                           {Vector3::Forward(), Vector3::Forward() * 5.0f, 0},
                                           {{1, 1, 0}, {1, 0, 0}, 45},
                                           {Vector3::Zero(), Vector3::Up(), 0},
                                           {{1e-9f, 0, 0}, {0, 1e-9f, 0}, 0}}) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.expected, 1e-4f);
    }
    // Small angles survive: in float the cosine of 0.01 degrees already rounds to 1.
    const Vector3 nudged = Quaternion::AngleAxis(0.01f, Vector3::Up()) * Vector3::Forward();
    EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), nudged), 0.01f, 1e-4f);

    // Signed like AngleAxis: a positive turn about the axis gives a positive angle.
    for (float degrees : {-170.0f, -90.0f, -30.0f, 15.0f, 90.0f, 170.0f}) {
        const Vector3 axis = Vector3{0.2f, 1.0f, -0.3f}.Normalized();
        // The start vector is made perpendicular to the axis first. A vector with a part along the
        // axis would sweep a cone, and the angle between its start and end would be smaller than
        // the turn.
        const Vector3 from = Vector3::ProjectOnPlane(Vector3::Forward(), axis);
        const Vector3 to = Quaternion::AngleAxis(degrees, axis) * from;
        EXPECT_NEAR(Vector3::SignedAngle(from, to, axis), degrees, 1e-3f) << degrees;
    }
    // In two dimensions a counterclockwise turn, from right to up, is positive.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::Angle(Vector2{1, 1}, Vector2{-1, 1}), 90.0f, 1e-4f);
}

TEST(Vector3, ProjectionAndReflection) {
    // The length of the target vector cancels out: the dot product 4 divided by the squared length
    // 4 gives a factor of 1. A zero target has no direction, so the projection is zero.
    EXPECT_TRUE(Near(Vector3::Project({1, 2, 3}, {0, 2, 0}), {0, 2, 0}));
    EXPECT_TRUE(Vector3::Project({1, 2, 3}, Vector3::Zero()).Equals(Vector3::Zero()));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3}));
    // Reflection subtracts twice the part along the normal: the dot product is -1, so 2 is added
    // to y.
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::Up()), {1, 1, 0}));
    EXPECT_TRUE(Near(Vector2::Reflect({1, -1}, Vector2::Up()), {1, 1}));
    EXPECT_TRUE(Vector2::Perpendicular({1, 0}).Equals(Vector2{0, 1}));
    // A length of 5 cut to 2 scales by 0.4, giving 1.2 and 1.6. Vectors already short enough come
    // back unchanged, as the next check shows.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 3, 4}, 2), {0, 1.2f, 1.6f}));
    EXPECT_TRUE(Vector3::ClampMagnitude({0, 1, 0}, 2).Equals(Vector3{0, 1, 0}));
    EXPECT_TRUE(Near(Vector2::ClampMagnitude({3, 4}, 1), {0.6f, 0.8f}));
}

TEST(Vector3, MoveTowards) {
    struct Case {
        Vector3 current, target;
        float maxDelta;
        Vector3 expected;
    };
    // The step is a length along the line to the target: (3, 4, 0) is 5 away, so 2.5 covers half.
    // Larger steps stop at the target, a zero distance must not be divided by, and a negative step
    // moves away.
    for (const Case& c : std::vector<Case>{{{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
                                           {{0, 0, 0}, {3, 4, 0}, 10, {3, 4, 0}},
                                           {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},
                                           {{1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}},
                                           {{0, 0, 0}, {0, 0, 2}, -1, {0, 0, -1}}}) {
        EXPECT_TRUE(Near(Vector3::MoveTowards(c.current, c.target, c.maxDelta), c.expected));
    }
    // Arrival is exact, so callers can compare with the target.
    EXPECT_TRUE(Vector3::MoveTowards({0.1f, 0.2f, 0.3f}, {1.7f, -2.9f, 0.3f}, 100)
                    .Equals(Vector3{1.7f, -2.9f, 0.3f}));
    EXPECT_TRUE(Near(Vector2::MoveTowards({0, 0}, {0, 10}, 4), {0, 4}));
}

TEST(Vector3, SlerpTurnsDirectionAndLerpsLength) {
    // Direction and length are blended separately: the angle is half of 90 degrees and the length
    // halfway between 1 and 3. A straight lerp would give (1.5, 0, 0.5), which is shorter and
    // points elsewhere.
    const Vector3 half = Vector3::Slerp(Vector3::Forward(), Vector3::Right() * 3.0f, 0.5f);
    EXPECT_NEAR(half.Magnitude(), 2.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(half, Vector3::Forward()), 45.0f, 1e-3f);
    EXPECT_NEAR(half.y, 0.0f, 1e-6f);
    // Clamped at both ends; the unclamped form keeps turning.
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Forward(), Vector3::Right(), 2.0f), Vector3::Right()));
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Forward(), Vector3::Right(), -1.0f), Vector3::Forward()));
    EXPECT_TRUE(Near(Vector3::SlerpUnclamped(Vector3::Forward(), Vector3::Right(), 2.0f), Vector3::Back()));
    // Opposite directions still give a unit vector at right angles, not NaN.
    const Vector3 across = Vector3::Slerp(Vector3::Forward(), Vector3::Back(), 0.5f);
    // Opposite vectors do not define a plane to turn in, so many answers are valid. Only the
    // length and the right angle are checked, not a particular direction.
    EXPECT_NEAR(across.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(across, Vector3::Forward()), 0.0f, 1e-5f);
    // A zero end falls back to a straight lerp.
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Zero(), {0, 0, 4}, 0.25f), {0, 0, 1}));
}

TEST(Vector3, RotateTowards) {
    // The turn limit is in radians, whereas Angle reports degrees.
    const float quarter = Mathf::PI / 4.0f;
    // Turn and length have separate limits. The quarter-pi limit stops the turn at 45 of 90
    // degrees, and the length moves from 1 towards 3 by at most 0.5.
    const Vector3 partial =
        Vector3::RotateTowards(Vector3::Forward(), Vector3::Right() * 3.0f, quarter, 0.5f);
    EXPECT_NEAR(Vector3::Angle(partial, Vector3::Forward()), 45.0f, 1e-3f);
    EXPECT_NEAR(partial.Magnitude(), 1.5f, 1e-5f);
    // Enough turn and length to arrive: exactly the target, no overshoot.
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::Forward(), Vector3::Right() * 3.0f, 10.0f, 10.0f),
                     Vector3::Right() * 3.0f, 1e-6f));
    // A negative turn goes away from the target, at most until opposite it.
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::Forward(), Vector3::Right(), -quarter, 0.0f),
                     Vector3{-1, 0, 1}.Normalized()));
    // Ten radians is more than a full turn, yet the motion stops at the direction opposite the
    // target instead of spinning on.
    EXPECT_TRUE(
        Near(Vector3::RotateTowards(Vector3::Forward(), Vector3::Right(), -10.0f, 0.0f), Vector3::Left()));
    // From zero length there is no direction to turn; only the length moves.
    EXPECT_TRUE(
        Near(Vector3::RotateTowards(Vector3::Zero(), Vector3::Up() * 4.0f, 1.0f, 1.0f), Vector3::Up()));
}

TEST(Vector3, OrthoNormalize) {
    struct Case {
        Vector3 normal, tangent, binormal;
    };
    // Each case is copied because OrthoNormalize writes its results back into its arguments. The
    // rows hold parallel or zero vectors, for which a missing direction has to be invented; the
    // checks therefore ask for unit length and right angles, and leave the choice of direction
    // open.
    for (Case c : std::vector<Case>{{{0, 2, 0}, {1, 1, 0}, {0, 0, 0}},
                                    {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}},  // all parallel
                                    {{0, 0, 5}, {0, 0, 0}, {3, 0, 0}},
                                    {{0, 0, 0}, {0, 1, 0}, {0, 1, 0}}}) {
        Vector3::OrthoNormalize(c.normal, c.tangent, c.binormal);
        for (const Vector3* v : {&c.normal, &c.tangent, &c.binormal})
            EXPECT_NEAR(v->Magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(c.normal, c.tangent), 0.0f, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(c.normal, c.binormal), 0.0f, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(c.tangent, c.binormal), 0.0f, 1e-5f);
    }
    // The normal keeps its direction and the tangent gives way: removing the y part of (2, 5, 0)
    // leaves (2, 0, 0), which normalises to right.
    Vector3 normal{0, 3, 0}, tangent{2, 5, 0};
    Vector3::OrthoNormalize(normal, tangent);
    EXPECT_TRUE(Near(normal, Vector3::Up()));
    EXPECT_TRUE(Near(tangent, Vector3::Right()));
}

struct VectorDampCase {
    float deltaTime;
    Vector3 target;
    Vector3 initialVelocity;
};

void PrintTo(const VectorDampCase& c, std::ostream* os) {
    *os << "dt " << c.deltaTime << " to " << ::testing::PrintToString(c.target);
}

class Vector3SmoothDamp : public ::testing::TestWithParam<VectorDampCase> {};

// Runs the vector form beside three scalar runs and demands identical results at every step, then
// exact rest at the target. Velocity is state carried between calls, so each run needs its own
// copy and must pass it back unchanged.
TEST_P(Vector3SmoothDamp, IsTheScalarStepOnEachAxisAndStopsOnArrival) {
    const auto [dt, target, initialVelocity] = GetParam();
    Vector3 current{1, -2, 0.5f};
    Vector3 velocity = initialVelocity;
    Vector3 scalarVelocity = initialVelocity;
    Vector3 scalar = current;
    // Even the smallest time step, 1 / 60, adds up to about 33 seconds here, over 80 times the
    // smoothing time of 0.4.
    for (int step = 0; step < 2000; ++step) {
        // In this five-argument form the last value is the time step and the speed is not limited,
        // which is why the scalar call passes infinity. With six arguments the fifth becomes the
        // speed limit.
        current = Vector3::SmoothDamp(current, target, velocity, 0.4f, dt);
        for (int i = 0; i < 3; ++i)
            scalar[i] = Mathf::SmoothDamp(scalar[i], target[i], scalarVelocity[i], 0.4f, Mathf::Infinity, dt);
        // An assertion stops at the first step that differs; each step builds on the last, so
        // later differences would only repeat it.
        ASSERT_TRUE(current.Equals(scalar)) << "step " << step;
        ASSERT_TRUE(velocity.Equals(scalarVelocity)) << "step " << step;
    }
    EXPECT_TRUE(current.Equals(target));
    EXPECT_TRUE(velocity.Equals(Vector3::Zero()));
}

// The second row starts z on its target but with a velocity of -5, so that axis has motion to lose
// without any distance to cover. The last row uses a time step longer than the smoothing time,
// where an unstable method would overshoot or diverge.
INSTANTIATE_TEST_SUITE_P(Steps, Vector3SmoothDamp,
                         ::testing::Values(VectorDampCase{1.0f / 60, {4, 4, -7}, {0, 0, 0}},
                                           VectorDampCase{0.1f, {-3, 8, 0.5f}, {5, 0, -5}},
                                           VectorDampCase{0.5f, {0, 0, 0}, {0, 0, 0}}));

TEST(Vector3, SmoothDampMaxSpeedIsALengthNotPerAxis) {
    // Moving diagonally may not be faster than along an axis.
    Vector3 axisVelocity, diagonalVelocity;
    const Vector3 along = Vector3::SmoothDamp({0, 0, 0}, {100, 0, 0}, axisVelocity, 0.5f, 1.0f, 0.1f);
    // Both targets are 100 away, so only the direction differs. Limiting each axis separately
    // would let the diagonal move go about 1.41 times as far.
    const Vector3 diagonal = Vector3::SmoothDamp({0, 0, 0}, Vector3{100, 100, 0}.Normalized() * 100.0f,
                                                 diagonalVelocity, 0.5f, 1.0f, 0.1f);
    // Without this check, two results that never moved would also pass the comparison below.
    EXPECT_GT(along.Magnitude(), 0.0f);
    EXPECT_NEAR(diagonal.Magnitude(), along.Magnitude(), 1e-5f);
    EXPECT_NEAR(diagonalVelocity.Magnitude(), axisVelocity.Magnitude(), 1e-4f);
}

TEST(Vector2, SmoothDampArrives) {
    Vector2 current{0, 0}, velocity;
    for (int i = 0; i < 500; ++i) current = Vector2::SmoothDamp(current, {3, -4}, velocity, 0.2f, 1.0f / 30);
    // Exact comparison is intended: the motion must land on the target and stop, not creep ever
    // closer.
    EXPECT_TRUE(current.Equals(Vector2{3, -4}));
    EXPECT_TRUE(velocity.Equals(Vector2::Zero()));
}

TEST(Vector4, BasicOperations) {
    const Vector4 a{1, 2, 3, 4}, b{4, 3, 2, 1};
    EXPECT_EQ(Vector4::Dot(a, b), 20.0f);
    EXPECT_TRUE(Vector4::Lerp(a, b, 0.5f).Equals(Vector4{2.5f, 2.5f, 2.5f, 2.5f}));
    EXPECT_TRUE(Vector4::Lerp(a, b, 3.0f).Equals(b));
    EXPECT_NEAR((Vector4{1, 1, 1, 1}).Magnitude(), 2.0f, 1e-6f);
    // This reduces to a - b, so every component, w included, shows a different value.
    EXPECT_TRUE((a + b - b * 2.0f).Equals(Vector4{-3, -1, 1, 3}));
    // The whole distance lies in w, which proves that the fourth component counts towards the
    // length.
    EXPECT_TRUE(Vector4::MoveTowards({0, 0, 0, 0}, {0, 0, 0, 8}, 2).Equals(Vector4{0, 0, 0, 2}));
}

}  // namespace
}  // namespace engine
