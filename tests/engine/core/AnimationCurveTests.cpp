/*
 * Tests curve evaluation through a table of keys, a time and an expected value, then key insertion
 * by hand. The table covers the limits outside the keys, the cubic shape tangents give a segment,
 * and keys supplied out of order.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/AnimationCurve.h"

using namespace engine;

namespace {

struct CurveCase {
    const char* name;
    // Each key reads time, value, incoming tangent, outgoing tangent. A segment is shaped by the
    // outgoing tangent of its left key and the incoming one of its right key.
    std::vector<Keyframe> keys;
    float time;
    float expected;
};

void PrintTo(const CurveCase& c, std::ostream* os) {
    *os << c.name;
}

class CurveTable : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveTable, Evaluates) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(AnimationCurve(c.keys).Evaluate(c.time), c.expected, 1e-5f);
}

// An infinite tangent turns its segment into a step that keeps the left key's value until the next
// key.
const float kInf = std::numeric_limits<float>::infinity();
// 0 -> 2 over 2 s with the line's slope as tangents, then flat to 2 at 4 s.
const std::vector<Keyframe> kRamp{{0, 0, 1, 1}, {2, 2, 1, 0}, {4, 2, 0, 0}};

INSTANTIATE_TEST_SUITE_P(
    Keys, CurveTable,
    ::testing::Values(CurveCase{"NoKeysGiveZero", {}, 1, 0},
                      CurveCase{"OneKeyEverywhere", {{1, 3, 0, 0}}, -5, 3},
                      CurveCase{"ClampedBeforeTheFirstKey", kRamp, -1, 0},
                      CurveCase{"ClampedAfterTheLastKey", kRamp, 9, 2}, CurveCase{"OnAKey", kRamp, 2, 2},
                      CurveCase{"LinearTangentsGiveTheLine", kRamp, 0.5f, 0.5f},
                      // Flat tangents ease: a quarter of the way in is 5/32 of the rise.
                      CurveCase{"FlatTangentsEase", {{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.25f, 0.15625f},
                      // Steep tangents overshoot the straight line.
                      CurveCase{"TangentsShapeTheSegment", {{0, 0, 4, 4}, {1, 1, 0, 0}}, 0.25f, 0.71875f},
                      CurveCase{"InfiniteTangentHolds", {{0, 1, 0, kInf}, {1, 5, 0, 0}}, 0.99f, 1},
                      CurveCase{"KeysOutOfOrder", {{4, 2, 0, 0}, {0, 0, 1, 1}, {2, 2, 1, 0}}, 0.5f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndLinearRunsThroughItsPoints) {
    AnimationCurve c = AnimationCurve::Linear(0, 10, 100, 0);
    EXPECT_FLOAT_EQ(c.Evaluate(25), 7.5f);
    // AddKey returns the index where the key landed: 50 falls between 0 and 100, giving 1. The key
    // at -10 then goes in front and moves it to index 2.
    EXPECT_EQ(c.AddKey({50, 20, 0, 0}), 1);
    EXPECT_EQ(c.AddKey({-10, 10, 0, 0}), 0);
    ASSERT_EQ(c.Length(), 4);
    EXPECT_FLOAT_EQ(c.keys[2].time, 50);
    EXPECT_FLOAT_EQ(c.Evaluate(50), 20);
}

}  // namespace
