/*
 * Checks the rotation and matrix maths against hand-worked values and against each other. The
 * quaternion tests fix the sense of each axis, the order of the Euler angles and the results for
 * degenerate input such as zero vectors, opposite directions and gimbal lock. The matrix tests
 * then build on the quaternions, requiring a matrix to move points as the matching rotation, scale
 * and translation do. Rotations are mostly compared as rotations and not by component, because q
 * and -q turn a vector in the same way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "tests/engine/core/MathTestSupport.h"

namespace engine {
namespace {

using test::Near;
using test::SameAngle;
using test::SameRotation;

struct AxisCase {
    const char* name;
    Vector3 axis;
    Vector3 input;
    Vector3 expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AxisCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const AxisCase& c, std::ostream* os) {
    *os << c.name;
}

class QuaternionAxes : public ::testing::TestWithParam<AxisCase> {};

// The frame's defining identities: yaw right, pitch down, roll.
TEST_P(QuaternionAxes, QuarterTurns) {
    const AxisCase& c = GetParam();
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, c.axis) * c.input, c.expected, 1e-6f)) << c.name;
    // The same quarter turn through Euler angles and through a matrix.
    const Quaternion viaEuler = Quaternion::Euler(c.axis * 90.0f);
    // The axes are unit vectors, so the axis times 90 is a valid set of Euler angles: up gives (0,
    // 90, 0), a pure yaw.
    EXPECT_TRUE(Near(viaEuler * c.input, c.expected, 1e-6f)) << c.name;
    EXPECT_TRUE(Near(Matrix4x4::Rotate(viaEuler).MultiplyVector(c.input), c.expected, 1e-6f)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Frame, QuaternionAxes,
    ::testing::Values(AxisCase{"yaw", Vector3::Up(), Vector3::Forward(), Vector3::Right()},
                      AxisCase{"pitch", Vector3::Right(), Vector3::Forward(), Vector3::Down()},
                      AxisCase{"roll", Vector3::Forward(), Vector3::Right(), Vector3::Up()}));

// Many angle triples name one rotation; readBack is the one that EulerAngles has to choose for
// input.
struct EulerCase {
    Vector3 input;
    Vector3 readBack;
};

void PrintTo(const EulerCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.input);
}

class QuaternionEuler : public ::testing::TestWithParam<EulerCase> {};

TEST_P(QuaternionEuler, RoundTripsInto0To360) {
    // The rightmost factor of a product acts on the vector first, which is why the roll stands
    // last in the composed product below.
    const auto [input, readBack] = GetParam();
    const Quaternion q = Quaternion::Euler(input);
    // Roll first, then pitch, then yaw.
    const Quaternion composed = Quaternion::AngleAxis(input.y, Vector3::Up()) *
                                Quaternion::AngleAxis(input.x, Vector3::Right()) *
                                Quaternion::AngleAxis(input.z, Vector3::Forward());
    EXPECT_TRUE(SameRotation(q, composed));

    const Vector3 angles = q.EulerAngles();
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(angles[i], 0.0f) << i;
        EXPECT_LT(angles[i], 360.0f) << i;
        // Compared as angles with a tolerance, since the trip through the quaternion rounds.
        EXPECT_TRUE(SameAngle(angles[i], readBack[i], 2e-3f))
            << "component " << i << " of " << ::testing::PrintToString(angles);
    }
    EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q));
    Quaternion set;
    set.SetEulerAngles(input);
    EXPECT_TRUE(SameRotation(set, q));
}

// Plain cases wrap by whole turns: (-725, -3, 1085) reads (355, 357, 5), as -725 + 1080 = 355 and
// 1085 - 1080 = 5. A pitch of 100 reads 180 - 100 = 80 with yaw and roll turned by 180. In gimbal
// lock (90, 30, 20) gives a yaw of 30 - 20 = 10, and (-90, 30, 20) gives 30 + 20 = 50.
INSTANTIATE_TEST_SUITE_P(
    Table, QuaternionEuler,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                      EulerCase{{-10, 0, 0}, {350, 0, 0}}, EulerCase{{0, -90, 0}, {0, 270, 0}},
                      EulerCase{{0, 0, -30}, {0, 0, 330}}, EulerCase{{0, 400, 0}, {0, 40, 0}},
                      EulerCase{{370, 0, 0}, {10, 0, 0}}, EulerCase{{-10, 380, -30}, {350, 20, 330}},
                      EulerCase{{0, 720, 0}, {0, 0, 0}}, EulerCase{{-725, -3, 1085}, {355, 357, 5}},
                      // Past straight down folds into yaw and roll of 180.
                      EulerCase{{100, 0, 0}, {80, 180, 180}}, EulerCase{{45, 170, -100}, {45, 170, 260}},
                      // Gimbal lock: roll reads 0 and yaw carries yaw - roll (down) or yaw + roll (up).
                      EulerCase{{90, 30, 0}, {90, 30, 0}}, EulerCase{{90, 30, 20}, {90, 10, 0}},
                      EulerCase{{-90, 30, 20}, {270, 50, 0}}, EulerCase{{270, 45, 0}, {270, 45, 0}},
                      EulerCase{{-90, 0, 0}, {270, 0, 0}}, EulerCase{{90, -200, 0}, {90, 160, 0}}));

// Covers 25 pitches, 20 yaws and 13 rolls, 6500 rotations in all. The pitch step of 15 lands
// exactly on -90 and 90, so gimbal lock is met with many yaws and rolls; the steps of 37 and 29
// give the other two uneven angles.
TEST(QuaternionEulerSweep, EveryReadBackRebuildsTheRotation) {
    for (float x = -180.0f; x <= 180.0f; x += 15.0f) {
        for (float y = -360.0f; y <= 360.0f; y += 37.0f) {
            for (float z = -180.0f; z <= 180.0f; z += 29.0f) {
                const Quaternion q = Quaternion::Euler(x, y, z);
                const Vector3 e = q.EulerAngles();
                ASSERT_TRUE(e.x >= 0.0f && e.x < 360.0f && e.y >= 0.0f && e.y < 360.0f && e.z >= 0.0f &&
                            e.z < 360.0f)
                    << ::testing::PrintToString(e);
                // The rotations are compared and not the angles, because the triple read back
                // often differs from the one put in.
                ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q)) << x << " " << y << " " << z;
                // The readable pitch is in -90..90.
                ASSERT_TRUE(e.x <= 90.001f || e.x >= 269.999f) << e.x;
            }
        }
    }
}

TEST(Quaternion, LookRotation) {
    // A zero direction gives the identity whatever the up hint says, since there is nothing to
    // look at.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::Zero()).Equals(Quaternion::Identity()));
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::Zero(), Vector3::Right()).Equals(Quaternion::Identity()));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Forward()), Quaternion::Identity()));
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::Right()), Quaternion::AngleAxis(90, Vector3::Up())));
    // Up as a roll hint.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Forward(), Vector3::Left()),
                             Quaternion::AngleAxis(90, Vector3::Forward())));

    struct Case {
        Vector3 forward, up;
    };
    // The hints are deliberately not perpendicular to forward in most rows, and one forward is
    // almost parallel to its hint. The forwards also differ in length, which must not affect the
    // result.
    for (const Case& c : std::vector<Case>{{{1, 2, 3}, Vector3::Up()},
                                           {{0, -1, 0.01f}, Vector3::Up()},
                                           {{-4, 0, -1}, {1, 1, 0}},
                                           {Vector3::Back(), Vector3::Down()}}) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(Near(q * Vector3::Forward(), c.forward.Normalized()));
        const Vector3 up = q * Vector3::Up();
        EXPECT_NEAR(Vector3::Dot(up, c.forward.Normalized()), 0.0f, 1e-5f);
        // The new up leans towards the hint and the basis is not mirrored.
        EXPECT_GT(Vector3::Dot(up, c.up), 0.0f);
        // Right cross up equals forward only in an unmirrored basis; a mirrored one would give the
        // opposite vector.
        EXPECT_TRUE(Near(Vector3::Cross(q * Vector3::Right(), up), q * Vector3::Forward()));
    }
    // Up parallel to forward: still a valid rotation that looks the right way.
    for (const Vector3& f : {Vector3::Up(), Vector3::Down() * 3.0f}) {
        const Quaternion q = Quaternion::LookRotation(f);
        // With the hint parallel to forward their cross product is zero, and normalising it
        // carelessly would spread NaN through the quaternion.
        EXPECT_FALSE(std::isnan(q.x) || std::isnan(q.w));
        EXPECT_TRUE(Near(q * Vector3::Forward(), f.Normalized()));
    }
}

TEST(Quaternion, FromToRotation) {
    struct Case {
        Vector3 from, to;
    };
    // Only directions count: (0, 0, 1) to (0, 0, 5) is no turn at all. The last two rows sit just
    // beside the exact opposite, where a fallback meant for the exact case alone could lose
    // precision.
    for (const Case& c : std::vector<Case>{{Vector3::Forward(), Vector3::Right()},
                                           {{1, 2, 3}, {-2, 0.5f, 1}},
                                           {{0, 0, 1}, {0, 0, 5}},
                                           // Opposite pairs, where the half-way construction degenerates.
                                           {Vector3::Forward(), Vector3::Back()},
                                           {Vector3::Up(), Vector3::Down() * 2.0f},
                                           {Vector3::Right(), Vector3::Left()},
                                           {{1, 2, 3}, {-1, -2, -3}},
                                           {{0, 0, 1}, {1e-3f, 0, -1}},
                                           {{0, 0, 1}, {0, 1e-6f, -1}}}) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized()))
            << ::testing::PrintToString(c.from) << " -> " << ::testing::PrintToString(c.to);
    }
    // A level U-turn turns about up rather than rolling over.
    EXPECT_TRUE(
        Near(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back()) * Vector3::Up(), Vector3::Up()));
    // A zero vector has no direction to turn from, so the result is the identity.
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()).Equals(Quaternion::Identity()));
    Quaternion q;
    // A positive turn about right takes up to forward, the same sense that takes forward to down.
    q.SetFromToRotation(Vector3::Up(), Vector3::Forward());
    EXPECT_TRUE(SameRotation(q, Quaternion::AngleAxis(90, Vector3::Right())));
}

TEST(Quaternion, SlerpAndLerpClampT) {
    // The two are 90 degrees apart, so t = 0.5 gives 10 + 45 = 55. Unclamped, t = 2 gives 10 + 180
    // = 190 and t = -1 gives 10 - 90 = -80, while the clamped forms stop at the ends.
    const Quaternion a = Quaternion::AngleAxis(10, Vector3::Up());
    const Quaternion b = Quaternion::AngleAxis(100, Vector3::Up());
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(55, Vector3::Up())));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1.0f), a));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(
        SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::AngleAxis(190, Vector3::Up())));
    EXPECT_TRUE(
        SameRotation(Quaternion::SlerpUnclamped(a, b, -1.0f), Quaternion::AngleAxis(-80, Vector3::Up())));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 3.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, -3.0f), a));
    // -b is the same rotation; both interpolations take the short way.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::AngleAxis(55, Vector3::Up())));
    // Lerp may share the expected 55 with Slerp because both meet at the middle by symmetry; at
    // other values of t between the ends their angles differ.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::AngleAxis(55, Vector3::Up())));
    // Nearly equal inputs take the lerp path without dividing by sin(~0).
    const Quaternion c = Quaternion::AngleAxis(10.001f, Vector3::Up());
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, c, 0.5f), Quaternion::AngleAxis(10.0005f, Vector3::Up())));
}

TEST(Quaternion, RotateTowardsAndAngle) {
    const Quaternion from = Quaternion::Identity();
    const Quaternion to = Quaternion::AngleAxis(90, Vector3::Up());
    EXPECT_TRUE(
        SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::AngleAxis(30, Vector3::Up())));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 200), to));  // never past the target
    // Start and target coincide, so the remaining angle is zero and must not be divided by.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(to, to, 5), to));

    struct Case {
        Quaternion a, b;
        float degrees;
    };
    // The angle is that of the shortest turn: 270 degrees one way is 360 - 270 = 90 the other way,
    // and a negated quaternion is 0 away. In the Euler row both share the pitch, so only the roll
    // of 35 is left between them.
    for (const Case& c :
         std::vector<Case>{{from, to, 90},
                           {from, Quaternion::AngleAxis(270, Vector3::Up()), 90},  // the short way
                           {to, Quaternion{-to.x, -to.y, -to.z, -to.w}, 0},
                           {Quaternion::Euler(10, 0, 0), Quaternion::Euler(10, 0, 35), 35},
                           {from, from, 0}}) {
        EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.degrees, 1e-2f);
    }
}

TEST(Quaternion, EqualityUsesTheDotProduct) {
    const Quaternion q = Quaternion::Euler(20, 30, 40);
    // The dot product of these two is -1, which has to count as equal just as 1 does.
    EXPECT_EQ(q, (Quaternion{-q.x, -q.y, -q.z, -q.w}));
    // The dot product is the cosine of half the angle between the two. For 0.05 degrees it falls
    // short of 1 by about 1e-7 and still counts as equal; for 1 degree it falls short by about
    // 4e-5 and does not.
    EXPECT_EQ(q, q * Quaternion::AngleAxis(0.05f, Vector3::Up()));
    EXPECT_NE(q, q * Quaternion::AngleAxis(1.0f, Vector3::Up()));
}

TEST(Quaternion, CompositionInverseAndAngleAxis) {
    const Quaternion a = Quaternion::Euler(30, -45, 10);
    const Quaternion b = Quaternion::AngleAxis(70, {1, 1, 0});
    const Vector3 v{0.3f, -2, 5};
    // Applying the product equals applying b first and a second.
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
    EXPECT_TRUE(SameRotation(a * Quaternion::Inverse(a), Quaternion::Identity()));
    EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v));
    // Inverse undoes the rotation even for a quaternion that is not unit length.
    const Quaternion scaled{a.x * 2, a.y * 2, a.z * 2, a.w * 2};
    EXPECT_TRUE(SameRotation(scaled * Quaternion::Inverse(scaled), Quaternion::Identity()));
    EXPECT_TRUE(SameRotation(scaled.Normalized(), a));
    // Neither a zero quaternion nor a zero axis can be normalised; both give the identity instead
    // of a division by zero.
    EXPECT_TRUE(Quaternion::Normalize(Quaternion{0, 0, 0, 0}).Equals(Quaternion::Identity()));
    EXPECT_TRUE(Quaternion::AngleAxis(45, Vector3::Zero()).Equals(Quaternion::Identity()));

    float angle = 0;
    Vector3 axis;
    Quaternion::AngleAxis(70, {0, 3, 4}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    // The axis comes back at unit length: (0, 3, 4) has length 5, which makes it (0, 0.6, 0.8).
    EXPECT_TRUE(Near(axis, {0, 0.6f, 0.8f}));
    // At this angle w rounds to exactly 1 in a float, so an arc cosine of w would give 0. The
    // tolerance is a hundredth of the angle and would not let that pass.
    Quaternion::AngleAxis(0.001f, Vector3::Up()).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 0.001f, 1e-5f);
    Quaternion::Identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    // The identity has no axis of its own, so the test asks only for some unit vector that a
    // caller can use.
    EXPECT_NEAR(axis.Magnitude(), 1.0f, 1e-6f);
}

struct TrsCase {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

void PrintTo(const TrsCase& c, std::ostream* os) {
    *os << "T" << ::testing::PrintToString(c.position) << " R" << ::testing::PrintToString(c.euler) << " S"
        << ::testing::PrintToString(c.scale);
}

class MatrixTrs : public ::testing::TestWithParam<TrsCase> {};

TEST_P(MatrixTrs, InverseRotationAndScaleRoundTrip) {
    const auto [position, euler, scale] = GetParam();
    const Quaternion rotation = Quaternion::Euler(euler);
    const Matrix4x4 m = Matrix4x4::TRS(position, rotation, scale);

    // The inverse is the harder part for the rows with uneven or negative scale, where a
    // transposed rotation alone would not undo the matrix.
    const Matrix4x4 product = m * m.Inverse();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_NEAR(product.Get(row, col), row == col ? 1.0f : 0.0f, 1e-4f) << row << "," << col;
    // Rotation and translation leave the volume alone, so the determinant is the product of the
    // scales: 2 * 0.5 * 3 = 3, or -2 for the mirrored row. The tolerance is relative because the
    // row scaled by 0.1 has a volume of only 0.001.
    const float volume = scale.x * scale.y * scale.z;
    EXPECT_NEAR(m.Determinant(), volume, 1e-4f * std::fabs(volume));

    // The matrix does what the quaternion does.
    for (const Vector3& p : {Vector3{1, 2, 3}, Vector3{-4, 0.5f, 0}, Vector3::Zero()}) {
        // Scale acts first, then rotation, then translation. The direction check further down
        // leaves the position out.
        const Vector3 expected = rotation * Vector3::Scale(p, scale) + position;
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-4f));
        EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-4f));
        EXPECT_TRUE(Near(m.MultiplyVector(p), rotation * Vector3::Scale(p, scale), 1e-4f));
        EXPECT_TRUE(Near(m.Inverse().MultiplyPoint3x4(expected), p, 1e-4f));
        const Vector4 h = m * Vector4{p.x, p.y, p.z, 1.0f};
        EXPECT_TRUE(Near(Vector3(h), expected, 1e-4f));
        EXPECT_NEAR(h.w, 1.0f, 1e-6f);
    }

    // The tolerance is 0, because the translation sits in the matrix unmixed with rotation or
    // scale.
    EXPECT_TRUE(Near(m.GetPosition(), position, 0.0f));
    EXPECT_TRUE(SameRotation(m.GetRotation(), rotation, 0.01f));
    EXPECT_TRUE(Near(m.GetLossyScale(), scale, 1e-5f));
    // The parts may be put together again only because they are read by one convention: a mirrored
    // matrix doesn't tell which axis was flipped, and the minus goes to x.
    const Matrix4x4 rebuilt = Matrix4x4::TRS(m.GetPosition(), m.GetRotation(), m.GetLossyScale());
    EXPECT_EQ(rebuilt, m);
}

INSTANTIATE_TEST_SUITE_P(Table, MatrixTrs,
                         ::testing::Values(TrsCase{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                                           TrsCase{{1, 2, 3}, {30, 45, 60}, {1, 1, 1}},
                                           TrsCase{{-10, 0.5f, 7}, {-80, 200, 10}, {2, 0.5f, 3}},
                                           TrsCase{{100, -50, 25}, {90, 30, 0}, {0.1f, 0.1f, 0.1f}},
                                           // Mirrored: x comes back negative.
                                           TrsCase{{0, 1, 0}, {0, 90, 0}, {-2, 1, 1}}));

TEST(Matrix4x4, LayoutAndBasics) {
    const Matrix4x4 t = Matrix4x4::Translate({5, 6, 7});
    // Column-major: the translation is the last column, m[12..14].
    EXPECT_EQ(t.m[12], 5.0f);
    EXPECT_EQ(t.m[13], 6.0f);
    EXPECT_EQ(t.m[14], 7.0f);
    EXPECT_EQ(t.Get(0, 3), 5.0f);
    EXPECT_TRUE(t.GetColumn(3).Equals(Vector4{5, 6, 7, 1}));
    EXPECT_TRUE(t.GetRow(0).Equals(Vector4{1, 0, 0, 5}));
    EXPECT_TRUE(t.Transpose().GetColumn(0).Equals(Vector4{1, 0, 0, 5}));
    EXPECT_TRUE(t.MultiplyVector({1, 1, 1}).Equals(Vector3{1, 1, 1}));
    EXPECT_TRUE(Matrix4x4::Identity().IsIdentity());
    EXPECT_FALSE(t.IsIdentity());
    Matrix4x4 m;
    m.Set(2, 1, 9.0f);
    // Row 2 of column 1 is element 1 * 4 + 2 = 6 in column-major order.
    EXPECT_EQ(m.m[1 * 4 + 2], 9.0f);
    m.SetRow(3, {1, 2, 3, 4});
    EXPECT_EQ(m.Get(3, 2), 3.0f);

    // Product order: T * S scales first.
    const Matrix4x4 ts = t * Matrix4x4::Scale({2, 2, 2});
    // (1, 0, 0) is doubled to (2, 0, 0) and then moved to (7, 6, 7). In the other order it would
    // be moved first and end at (12, 12, 14).
    EXPECT_TRUE(Near(ts.MultiplyPoint3x4({1, 0, 0}), {7, 6, 7}));
    // Singular matrices invert to zero.
    const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    // A y scale of 0 flattens space, and no matrix can undo that.
    EXPECT_EQ(flat.Determinant(), 0.0f);
    EXPECT_TRUE(flat.Inverse().Equals(Matrix4x4::Zero()));
}

TEST(Matrix4x4, ProjectionsUseOpenGlClipSpace) {
    const Matrix4x4 p = Matrix4x4::Perspective(90, 2.0f, 1.0f, 100.0f);
    // Looking down -z: near maps to -1, far to +1, and the frustum edge to the clip edge.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -1}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -100}).z, 1.0f, 1e-4f);
    // With a 90 degree view the half height at distance 1 is tan(45) = 1, and the aspect of 2
    // makes the half width 2, so (2, 1, -1) is a corner of the near plane. MultiplyPoint is needed
    // here for its division by w.
    EXPECT_TRUE(Near(p.MultiplyPoint({2, 1, -1}), {1, 1, -1}, 1e-5f));
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.5f, 10);
    EXPECT_TRUE(Near(o.MultiplyPoint({4, 2, -0.5f}), {1, 1, -1}, 1e-5f));
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, -10}), {-1, -1, 1}, 1e-5f));

    // A camera at the origin looking along +z sees a point ahead after the view flip.
    const Matrix4x4 camera = Matrix4x4::LookAt({0, 0, 0}, {0, 0, 5}, Vector3::Up());
    // LookAt gives a camera-to-world matrix, so its inverse takes world points to the camera. The
    // camera looks along +z but the projection expects -z, hence the flip: a point at z = 10
    // arrives at -10.
    const Matrix4x4 view = Matrix4x4::Scale({1, 1, -1}) * camera.Inverse();
    const Vector3 clip = p.MultiplyPoint(view.MultiplyPoint3x4({0, 0, 10}));
    // With near 1 and far 100, a distance of 10 gives a depth of about 0.82, well inside the clip
    // range.
    EXPECT_GT(clip.z, -1.0f);
    EXPECT_LT(clip.z, 1.0f);
    // And a point to its right lands on the right of the screen.
    EXPECT_GT(p.MultiplyPoint(view.MultiplyPoint3x4({3, 0, 10})).x, 0.0f);
}

TEST(Matrix4x4, LookAtPlacesAndAims) {
    // The target lies straight ahead along z, so the matrix doesn't turn anything. Its distance of
    // 10 must not act as a scale: one unit forward in local space moves one unit, from z = 3 to 4.
    const Matrix4x4 m = Matrix4x4::LookAt({1, 2, 3}, {1, 2, 13}, Vector3::Up());
    EXPECT_TRUE(Near(m.MultiplyPoint3x4({0, 0, 1}), {1, 2, 4}));
    const Matrix4x4 side = Matrix4x4::LookAt({0, 0, 0}, {5, 0, 0}, Vector3::Up());
    EXPECT_TRUE(Near(side.MultiplyVector(Vector3::Forward()), Vector3::Right()));
    EXPECT_TRUE(Near(side.MultiplyVector(Vector3::Up()), Vector3::Up()));
}

}  // namespace
}  // namespace engine
