/*
 * Tests the random generator, whose state is global: each draw is a static call that moves the one
 * sequence on. The fixture seeds it before every test, so results repeat from run to run and do
 * not depend on the order of the tests. Some tests compare exact draws, with known values or with
 * the sequence itself after a reseed or a restored state. The statistical ones take thousands of
 * samples and compare counts or averages with those of a uniform spread.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Random.h"

namespace engine {
namespace {

class RandomTest : public ::testing::Test {
  protected:
    void SetUp() override { Random::InitState(20240611); }

    // Pearson's statistic of counts against a uniform expectation.
    template <std::size_t N>
    static double ChiSquare(const std::array<int, N>& counts, int draws) {
        // Converted before dividing, since an integer division would drop any remainder.
        const double expected = static_cast<double>(draws) / N;
        double chi = 0;
        // With 100000 draws in 10 bins, 10000 are expected in each; a bin holding 10100 adds 100 *
        // 100 / 10000 = 1 to the sum.
        for (int c : counts) chi += (c - expected) * (c - expected) / expected;
        return chi;
    }
};

TEST_F(RandomTest, SequenceIsTheReferenceXoshiro128StarStar) {
    // Seed expanded with splitmix64; values from an independent implementation of both algorithms.
    Random::InitState(12345);
    EXPECT_EQ(Random::NextUInt(), 0x89f4befdu);
    EXPECT_EQ(Random::NextUInt(), 0x94e95a78u);
    EXPECT_EQ(Random::NextUInt(), 0x7a8293bcu);
    EXPECT_EQ(Random::NextUInt(), 0xf0f3ccf8u);
    // An all-zero state would keep xoshiro at zero for ever, so seed 0 has to be expanded into
    // something else first.
    Random::InitState(0);
    EXPECT_EQ(Random::NextUInt(), 0xdec9045du);
    EXPECT_EQ(Random::NextUInt(), 0x9a089d75u);
}

TEST_F(RandomTest, SameSeedRepeatsEveryKindOfDraw) {
    // Mixes int, float, point and rotation draws, so one that took numbers from outside the seeded
    // state would break the match. The ints are small enough to convert to float exactly.
    auto draw = [] {
        std::vector<float> v;
        for (int i = 0; i < 50; ++i) {
            v.push_back(static_cast<float>(Random::Range(-100, 100)));
            v.push_back(Random::Range(-5.0f, 5.0f));
            v.push_back(Random::Value());
            Vector3 s = Random::InsideUnitSphere();
            v.insert(v.end(), {s.x, s.y, s.z});
            Quaternion q = Random::RotationUniform();
            v.insert(v.end(), {q.x, q.y, q.z, q.w});
        }
        return v;
    };
    Random::InitState(7);
    std::vector<float> first = draw();
    Random::InitState(7);
    EXPECT_EQ(draw(), first);
    Random::InitState(8);
    EXPECT_NE(draw(), first);
}

TEST_F(RandomTest, SavedStateResumesTheSequence) {
    Random::NextUInt();
    // Taken after a draw, so resuming from it cannot be confused with seeding again.
    Random::State saved = Random::GetState();
    std::uint32_t a = Random::NextUInt(), b = Random::NextUInt();
    Random::SetState(saved);
    EXPECT_EQ(Random::NextUInt(), a);
    EXPECT_EQ(Random::NextUInt(), b);
    // Reading the state is not a draw, so two reads in a row are equal.
    EXPECT_EQ(Random::GetState(), Random::GetState());
    // SetState went back to the saved state and two draws have moved it on since.
    EXPECT_FALSE(Random::GetState() == saved);
}

TEST_F(RandomTest, IntRangeExcludesItsMaximumAndReachesEveryValue) {
    struct Case {
        int min, max;
    };
    for (Case c : {Case{0, 3}, Case{-3, 0}, Case{-2, 2}, Case{10, 11}}) {
        // One counter for each allowed value, max - min of them because the maximum is excluded;
        // the range 10 to 11 leaves just 10.
        std::vector<int> seen(c.max - c.min, 0);
        for (int i = 0; i < 2000; ++i) {
            int r = Random::Range(c.min, c.max);
            ASSERT_GE(r, c.min);
            ASSERT_LT(r, c.max);
            // A failed assert above leaves the test, so this index stays inside the vector.
            ++seen[r - c.min];
        }
        // No range here has more than 4 values, so 2000 draws miss one only if the mapping cannot
        // reach it.
        for (int count : seen) EXPECT_GT(count, 0) << c.min << ".." << c.max;
    }
}

TEST_F(RandomTest, EmptyOrReversedIntRangeGivesTheMinimum) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    // The minimum is the first argument, not the smaller of the two, so a reversed range gives 5
    // and not 1.
    EXPECT_EQ(Random::Range(5, 1), 5);
    EXPECT_EQ(Random::Range(-1, -4), -1);
}

TEST_F(RandomTest, FullIntRangeStaysInBounds) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The span is 2^32 - 1, which overflows int, so it has to be worked out in unsigned or
        // wider arithmetic.
        int r = Random::Range(kMin, kMax);
        ASSERT_LT(r, kMax);
        negative = negative || r < 0;
        positive = positive || r > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST_F(RandomTest, FloatRangeIsInclusiveInEitherOrder) {
    struct Case {
        float a, b;
    };
    const float big = std::numeric_limits<float>::max();
    // The last pair spans twice the largest float, so computing b - a in float would overflow to
    // infinity. The check below fails on infinity and on NaN alike.
    for (Case c : {Case{1.0f, 2.0f}, Case{2.0f, 1.0f}, Case{-0.5f, 0.25f}, Case{-big, big}}) {
        const float lo = std::fmin(c.a, c.b), hi = std::fmax(c.a, c.b);
        for (int i = 0; i < 2000; ++i) {
            float r = Random::Range(c.a, c.b);
            ASSERT_TRUE(r >= lo && r <= hi) << r << " from " << c.a << ".." << c.b;
        }
    }
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
    // Blending two equal ends can round to a neighbouring float; the result must still be exactly
    // the end.
    EXPECT_EQ(Random::Range(0.1f, 0.1f), 0.1f);
}

TEST_F(RandomTest, IntDrawsAreUniform) {
    constexpr int kDraws = 100000;
    std::array<int, 10> counts{};
    for (int i = 0; i < kDraws; ++i) ++counts[Random::Range(0, 10)];
    // 9 degrees of freedom: 40 is far beyond chance, a lopsided mapping lands far above it.
    EXPECT_LT(ChiSquare(counts, kDraws), 40.0);
}

TEST_F(RandomTest, ValueIsUniformOverTheUnitInterval) {
    constexpr int kDraws = 100000;
    std::array<int, 20> counts{};
    for (int i = 0; i < kDraws; ++i) {
        float v = Random::Value();
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
        // The value can be exactly 1, which would index bin 20 of 20; the minimum puts it into the
        // last bin.
        ++counts[std::min(19, static_cast<int>(v * 20))];
    }
    // Twenty bins leave 19 degrees of freedom, so the bound is wider than the one for ten bins.
    EXPECT_LT(ChiSquare(counts, kDraws), 60.0);
}

TEST_F(RandomTest, PointsInsideTheBallAndDiscAreUniform) {
    constexpr int kDraws = 20000;
    // Drawing the radius evenly would put about half of the points within half the radius, and
    // these counts would show it.
    int innerBall = 0, innerDisc = 0;
    Vector3 sum{};
    for (int i = 0; i < kDraws; ++i) {
        Vector3 p = Random::InsideUnitSphere();
        ASSERT_LE(p.SqrMagnitude(), 1.0f);
        // Both sides are squared: 0.25 is the square of half the radius.
        if (p.SqrMagnitude() <= 0.25f) ++innerBall;
        sum = sum + p;
        Vector2 d = Random::InsideUnitCircle();
        ASSERT_LE(d.SqrMagnitude(), 1.0f);
        if (d.SqrMagnitude() <= 0.25f) ++innerDisc;
    }
    // The inner half radius holds 1/8 of a ball's volume and 1/4 of a disc's area.
    EXPECT_NEAR(static_cast<double>(innerBall) / kDraws, 0.125, 0.015);
    EXPECT_NEAR(static_cast<double>(innerDisc) / kDraws, 0.25, 0.015);
    // Each coordinate of the average scatters by about 0.447 / sqrt(20000) = 0.003, so the bound
    // leaves ample room for chance.
    EXPECT_LT((sum / static_cast<float>(kDraws)).Magnitude(), 0.03f);
}

TEST_F(RandomTest, PointsOnTheSphereHaveUnitLengthAndNoPreferredSide) {
    constexpr int kDraws = 20000;
    Vector3 sum{};
    int upperCap = 0;
    for (int i = 0; i < kDraws; ++i) {
        Vector3 p = Random::OnUnitSphere();
        ASSERT_NEAR(p.Magnitude(), 1.0f, 1e-5f);
        sum = sum + p;
        if (p.y > 0.5f) ++upperCap;  // a cap of height 0.5 holds a quarter of the sphere
    }
    // Evenly spread directions cancel out. Crowding at two opposite poles would cancel as well,
    // which is why the cap is counted too.
    EXPECT_LT((sum / static_cast<float>(kDraws)).Magnitude(), 0.03f);
    EXPECT_NEAR(static_cast<double>(upperCap) / kDraws, 0.25, 0.015);
}

TEST_F(RandomTest, RotationsAreUnitAndPointAnywhere) {
    constexpr int kDraws = 20000;
    Vector3 sum{};
    for (int i = 0; i < kDraws; ++i) {
        Quaternion q = Random::RotationUniform();
        ASSERT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
        // Turning one fixed vector by each rotation gives points on a sphere, whose average can be
        // judged as above.
        sum = sum + q * Vector3::Forward();
    }
    EXPECT_LT((sum / static_cast<float>(kDraws)).Magnitude(), 0.03f);
}

}  // namespace
}  // namespace engine
