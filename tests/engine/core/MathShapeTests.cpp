/*
 * Checks the geometry and colour types against values that can be worked out by hand. The box
 * tests share a small fixture, while the ray tests against boxes and planes are driven by tables
 * of named cases, each run as a separate test. Inputs are largely small whole numbers or simple
 * fractions, which lets many checks demand exact results; a tolerance appears where a square root,
 * a division or a power curve comes in. Edge cases carry much of the weight: shared faces,
 * parallel rays, negative sizes, clamped inputs and rounding at a half.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Plane.h"
#include "engine/core/Ray.h"
#include "engine/core/Rect.h"
#include "tests/engine/core/MathTestSupport.h"

namespace engine {
namespace {

using test::Near;

// GoogleTest builds a new fixture object for each TEST_F, so a test may change its box without
// affecting another. The constructor takes a centre and a full size, not two corners: extents are
// half the size, so Min is (1, 2, 3) - (1, 2, 3).
class BoundsTest : public ::testing::Test {
  protected:
    // The box from (0, 0, 0) to (2, 4, 6).
    Bounds box_{{1, 2, 3}, {2, 4, 6}};
};

TEST_F(BoundsTest, SizeMinMax) {
    EXPECT_TRUE(box_.extents.Equals(Vector3{1, 2, 3}));
    EXPECT_TRUE(box_.Min().Equals(Vector3{0, 0, 0}));
    EXPECT_TRUE(box_.Max().Equals(Vector3{2, 4, 6}));
    EXPECT_TRUE(box_.Size().Equals(Vector3{2, 4, 6}));
    Bounds b;
    // The centre is the midpoint and the extents half the span: on x, (-1 + 3) / 2 = 1 and (3 + 1)
    // / 2 = 2.
    b.SetMinMax({-1, -1, -1}, {3, 1, 1});
    EXPECT_TRUE(b.center.Equals(Vector3{1, 0, 0}));
    EXPECT_TRUE(b.extents.Equals(Vector3{2, 1, 1}));
    b.Expand(2.0f);  // the size grows by 2, the extents by 1
    EXPECT_TRUE(b.Size().Equals(Vector3{6, 4, 4}));
    // The vector overload grows each axis by its own amount, again measured on the full size: y
    // goes from 4 to 6 while x and z stay.
    b.Expand({0, 2, 0});
    EXPECT_TRUE(b.Size().Equals(Vector3{6, 6, 4}));
}

TEST_F(BoundsTest, Encapsulate) {
    Bounds b = box_;
    b.Encapsulate(Vector3{1, 1, 1});  // inside: unchanged
    EXPECT_EQ(b, box_);
    // Each axis grows independently and only on the side that is exceeded: x pulls Min to -2, y
    // pushes Max to 5, and z = 3 already lies within 0 to 6.
    b.Encapsulate(Vector3{-2, 5, 3});
    EXPECT_TRUE(b.Min().Equals(Vector3{-2, 0, 0}));
    EXPECT_TRUE(b.Max().Equals(Vector3{2, 5, 6}));
    // Encapsulating a box takes in both of its corners. This one runs from (9, -1, -1) to (11, 1,
    // 1), so it lowers Min on y and z and raises Max on x only.
    b.Encapsulate(Bounds{{10, 0, 0}, {2, 2, 2}});
    EXPECT_TRUE(b.Min().Equals(Vector3{-2, -1, -1}));
    EXPECT_TRUE(b.Max().Equals(Vector3{11, 5, 6}));
    // Starting from a default (empty) box at the origin keeps the origin, as a point would.
    Bounds fromOrigin;
    fromOrigin.Encapsulate(Vector3{3, 3, 3});
    EXPECT_TRUE(fromOrigin.Min().Equals(Vector3::Zero()));
}

// The box is closed: points on its surface are contained, and boxes that merely touch intersect.
// Changing a comparison from <= to < would break the face cases here.
TEST_F(BoundsTest, ContainsAndIntersectsIncludeFaces) {
    EXPECT_TRUE(box_.Contains({2, 4, 6}));
    EXPECT_TRUE(box_.Contains({0, 2, 3}));
    EXPECT_FALSE(box_.Contains({2.001f, 1, 1}));
    EXPECT_TRUE(box_.Intersects(Bounds{{3, 2, 3}, {2, 2, 2}}));  // shares the x = 2 face
    // This box starts at x = 2.5, half a unit beyond the face at x = 2. Overlap on y and z is not
    // enough; one separated axis rules out an intersection.
    EXPECT_FALSE(box_.Intersects(Bounds{{3.5f, 2, 3}, {2, 2, 2}}));
    EXPECT_TRUE(box_.Intersects(Bounds{{1, 2, 3}, {0.1f, 0.1f, 0.1f}}));  // inside
}

// For a miss the distance is not compared, so the zeros in those rows carry no expectation.
struct RayBoxCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    bool hits;
    float distance;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as the struct. Without it a failing case would be shown as raw bytes.
void PrintTo(const RayBoxCase& c, std::ostream* os) {
    *os << c.name;
}

class BoundsIntersectRay : public ::testing::TestWithParam<RayBoxCase> {};

// Both IntersectRay overloads must agree on hit or miss; only one also reports where the ray
// enters.
TEST_P(BoundsIntersectRay, SlabTest) {
    const RayBoxCase& c = GetParam();
    const Bounds box{{1, 2, 3}, {2, 4, 6}};
    // The negative start value differs from the distance of every hit in the table, so a hit that
    // forgot to write its result would fail.
    float distance = -1.0f;
    EXPECT_EQ(box.IntersectRay(Ray{c.origin, c.direction}, distance), c.hits) << c.name;
    EXPECT_EQ(box.IntersectRay(Ray{c.origin, c.direction}), c.hits) << c.name;
    if (c.hits) {
        EXPECT_NEAR(distance, c.distance, 1e-5f) << c.name;
    }
}

// Distances are in world units because Ray normalises its direction: from x = 10 to the face at x
// = 2 is 8, not 8 / 7. A start inside gives 0. The axis-parallel rays have zero direction
// components, where a slab test that divides by the direction must cope with infinities, and with
// 0 / 0 when the origin lies exactly on a slab's boundary, as in the last two rows.
INSTANTIATE_TEST_SUITE_P(
    Table, BoundsIntersectRay,
    ::testing::Values(RayBoxCase{"front", {1, 2, -5}, {0, 0, 1}, true, 5},
                      RayBoxCase{"diagonal", {-1, -1, 3}, {1, 1, 0}, true, 1.41421356f},
                      RayBoxCase{"unnormalised direction", {10, 2, 3}, {-7, 0, 0}, true, 8},
                      RayBoxCase{"pointing away", {1, 2, -5}, {0, 0, -1}, false, 0},
                      RayBoxCase{"passes beside", {5, 2, -5}, {0, 0, 1}, false, 0},
                      RayBoxCase{"starts inside", {1, 2, 3}, {0, 1, 0}, true, 0},
                      RayBoxCase{"parallel inside the slab", {1, -3, 3}, {0, 1, 0}, true, 3},
                      RayBoxCase{"parallel outside the slab", {3, -3, 3}, {0, 1, 0}, false, 0},
                      RayBoxCase{"along a face", {0, -1, 0}, {0, 1, 0}, true, 1},
                      RayBoxCase{"grazes an edge", {-1, 0, 3}, {1, 0, 0}, true, 1}));

TEST_F(BoundsTest, ClosestPointAndSqrDistance) {
    EXPECT_TRUE(box_.ClosestPoint({1, 1, 1}).Equals(Vector3{1, 1, 1}));  // inside: itself
    EXPECT_TRUE(box_.ClosestPoint({5, 2, 3}).Equals(Vector3{2, 2, 3}));
    // Each coordinate is clamped to the box separately: -1 rises to 0, 9 drops to 4 and -2 rises
    // to 0. The squares of these three moves are the terms expected from SqrDistance below.
    EXPECT_TRUE(box_.ClosestPoint({-1, 9, -2}).Equals(Vector3{0, 4, 0}));
    EXPECT_EQ(box_.SqrDistance({1, 1, 1}), 0.0f);
    EXPECT_EQ(box_.SqrDistance({5, 2, 3}), 9.0f);
    EXPECT_EQ(box_.SqrDistance({-1, 9, -2}), 1.0f + 25.0f + 4.0f);
}

// The constructor scales the direction to unit length, which makes the argument of GetPoint a true
// distance: 3 gives z = 3, where the raw direction would give 30.
TEST(Ray, NormalisesDirection) {
    const Ray ray{{1, 0, 0}, {0, 0, 10}};
    EXPECT_TRUE(ray.direction.Equals(Vector3::Forward()));
    EXPECT_TRUE(ray.GetPoint(3).Equals(Vector3{1, 0, 3}));
}

TEST(Plane, Construction) {
    // The arguments are a normal of any length and a point on the plane. The stored distance is
    // minus the dot product of the unit normal and that point, here -2, so a point at y = 5 lies 5
    // - 2 = 3 in front.
    const Plane fromPoint{{0, 5, 0}, Vector3{0, 2, 0}};
    EXPECT_TRUE(fromPoint.normal.Equals(Vector3::Up()));
    EXPECT_EQ(fromPoint.distance, -2.0f);
    EXPECT_EQ(fromPoint.GetDistanceToPoint({7, 5, -1}), 3.0f);
    // Clockwise seen from above gives an upward normal.
    const Plane wound{Vector3{0, 1, 0}, Vector3{0, 1, 1}, Vector3{1, 1, 0}};
    EXPECT_TRUE(Near(wound.normal, Vector3::Up()));
    EXPECT_NEAR(wound.GetDistanceToPoint({0, 3, 0}), 2.0f, 1e-6f);
    // Swapping the last two points reverses the winding, and with it the normal.
    const Plane reversed{Vector3{0, 1, 0}, Vector3{1, 1, 0}, Vector3{0, 1, 1}};
    EXPECT_TRUE(Near(reversed.normal, Vector3::Down()));
    // The given distance belongs to the unit normal and is not rescaled with it. The plane is z +
    // 4 = 0, so z = -4 lies on it; dividing the 4 by the normal's length of 2 would have put it at
    // z = -2.
    const Plane fromDistance{{0, 0, 2}, 4.0f};
    EXPECT_TRUE(fromDistance.normal.Equals(Vector3::Forward()));
    EXPECT_EQ(fromDistance.GetDistanceToPoint({0, 0, -4}), 0.0f);
}

TEST(Plane, SidesAndClosestPoint) {
    Plane p{Vector3::Up(), Vector3{0, 1, 0}};
    EXPECT_TRUE(p.GetSide({0, 2, 0}));
    EXPECT_FALSE(p.GetSide({0, 0, 0}));
    EXPECT_FALSE(p.GetSide({0, 1, 0}));  // on the plane counts as behind
    // These two points lie 1 and 8 units in front; only the sign of the distance matters.
    EXPECT_TRUE(p.SameSide({0, 2, 0}, {5, 9, 5}));
    EXPECT_FALSE(p.SameSide({0, 2, 0}, {0, -2, 0}));
    EXPECT_TRUE(p.ClosestPointOnPlane({3, 7, -2}).Equals(Vector3{3, 1, -2}));
    // Flipping negates both the normal and the distance, so the same points stay on the plane
    // while front and back trade places: y = 2 goes from +1 to -1.
    p.Flip();
    EXPECT_TRUE(p.GetSide({0, 0, 0}));
    EXPECT_EQ(p.GetDistanceToPoint({0, 2, 0}), -1.0f);
    EXPECT_TRUE(p.Flipped().normal.Equals(Vector3::Up()));
}

// Unlike the box table, the enter value is checked for misses too, since a failed raycast still
// reports something defined.
struct PlaneRayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    bool hits;
    float enter;
};

void PrintTo(const PlaneRayCase& c, std::ostream* os) {
    *os << c.name;
}

class PlaneRaycast : public ::testing::TestWithParam<PlaneRayCase> {};

TEST_P(PlaneRaycast, EnterDistance) {
    const PlaneRayCase& c = GetParam();
    const Plane ground{Vector3::Up(), Vector3::Zero()};
    // An arbitrary value that no row expects, so the parallel cases prove that 0 is really
    // written.
    float enter = 123.0f;
    EXPECT_EQ(ground.Raycast(Ray{c.origin, c.direction}, enter), c.hits) << c.name;
    EXPECT_NEAR(enter, c.enter, 1e-5f) << c.name;
}

// The slanted direction has length 5 and so falls 0.6 per unit, covering a height of 3 in 5 units.
// A ray facing away returns false with the negative distance at which its line meets the plane,
// which tells it apart from a parallel ray's 0. A ray lying in the plane counts as parallel, not
// as a hit.
INSTANTIATE_TEST_SUITE_P(Table, PlaneRaycast,
                         ::testing::Values(PlaneRayCase{"down onto it", {0, 5, 0}, {0, -1, 0}, true, 5},
                                           PlaneRayCase{"from below", {0, -2, 0}, {0, 1, 0}, true, 2},
                                           PlaneRayCase{"slanted", {0, 3, 0}, {4, -3, 0}, true, 5},
                                           PlaneRayCase{"behind", {0, 5, 0}, {0, 1, 0}, false, -5},
                                           PlaneRayCase{"parallel", {0, 5, 0}, {1, 0, 0}, false, 0},
                                           PlaneRayCase{
                                               "parallel in the plane", {0, 0, 0}, {0, 0, 1}, false, 0}));

// The rectangle covers x from 10 to 40 and y from 20 to 60, with the minimum edges included and
// the maximum edges excluded. Rectangles laid side by side therefore never both claim a point on
// their common edge.
TEST(Rect, ContainsIsHalfOpen) {
    const Rect r{10, 20, 30, 40};
    struct Case {
        Vector2 point;
        bool inside;
    };
    for (const Case& c : std::vector<Case>{{{10, 20}, true},
                                           {{39.999f, 59.999f}, true},
                                           {{40, 30}, false},
                                           {{20, 60}, false},
                                           {{9.999f, 30}, false},
                                           {{25, 19.999f}, false}}) {
        EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.x << ", " << c.point.y;
    }
    // A negative size extends back from the position, here over the area from (10, 20) to (40,
    // 60). Such a rectangle contains nothing unless the extra argument allows inverted sizes.
    const Rect inverted{40, 60, -30, -40};
    EXPECT_FALSE(inverted.Contains({20, 30}));
    EXPECT_TRUE(inverted.Contains({20, 30}, true));
}

TEST(Rect, EdgesOverlapAndNormalizedPoints) {
    Rect r = Rect::MinMaxRect(1, 2, 5, 10);
    EXPECT_TRUE(r.Size().Equals(Vector2{4, 8}));
    EXPECT_TRUE(r.Center().Equals(Vector2{3, 6}));
    r.SetXMin(0);  // the max edge stays
    EXPECT_EQ(r.XMax(), 5.0f);
    EXPECT_EQ(r.width, 5.0f);
    r.SetYMax(12);
    EXPECT_EQ(r.YMin(), 2.0f);
    EXPECT_EQ(r.height, 10.0f);
    // Moving the centre keeps the size, so the left edge lands at minus half the width, -2.5.
    r.SetCenter({0, 0});
    EXPECT_TRUE(r.Size().Equals(Vector2{5, 10}));
    EXPECT_EQ(r.XMin(), -2.5f);

    const Rect a{0, 0, 10, 10};
    EXPECT_FALSE(a.Overlaps(Rect{10, 0, 5, 5}));  // shared edge only
    EXPECT_TRUE(a.Overlaps(Rect{9.5f, 9.5f, 5, 5}));
    EXPECT_FALSE(a.Overlaps(Rect{15, 5, -4, 2}));
    // With inverted sizes allowed, a width of -6 reaches back from x = 15 to x = 9, inside the
    // other rectangle.
    EXPECT_TRUE(a.Overlaps(Rect{15, 5, -6, 2}, true));

    const Rect screen{100, 50, 200, 100};
    // Fractions run from the minimum corner: 100 + 0.25 * 200 = 150 and 50 + 0.5 * 100 = 100.
    // PointToNormalized is the inverse and clamps as well, so points outside map to 0 or 1.
    EXPECT_TRUE(Rect::NormalizedToPoint(screen, {0.25f, 0.5f}).Equals(Vector2{150, 100}));
    EXPECT_TRUE(Rect::NormalizedToPoint(screen, {2, -1}).Equals(Vector2{300, 50}));  // clamped
    EXPECT_TRUE(Rect::PointToNormalized(screen, {150, 100}).Equals(Vector2{0.25f, 0.5f}));
    EXPECT_TRUE(Rect::PointToNormalized(screen, {0, 1000}).Equals(Vector2{0, 1}));
}

TEST(Color32, ConversionRounds) {
    struct Case {
        float channel;
        uint8_t byte;
    };
    // A channel is clamped to 0..1, scaled by 255 and rounded to nearest. 0.498 gives 126.99 and
    // must become 127, where truncation would yield 126. Red and alpha get the same input to show
    // that alpha is treated alike.
    for (const Case& c : std::vector<Case>{{0.0f, 0},
                                           {1.0f, 255},
                                           {-0.5f, 0},
                                           {2.0f, 255},
                                           {0.2f, 51},
                                           {0.5f, 128},  // 127.5 rounds to even
                                           {0.498f, 127},
                                           {0.502f, 128},
                                           {10.4f / 255.0f, 10},
                                           {10.6f / 255.0f, 11}}) {
        const Color32 converted = Color{c.channel, 0, 0, c.channel};
        EXPECT_EQ(converted.r, c.byte) << c.channel;
        EXPECT_EQ(converted.a, c.byte) << c.channel;
    }
    // Every byte survives a trip through float (truncation would lose some).
    for (int i = 0; i < 256; ++i) {
        // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would
        // never end.
        const auto b = static_cast<uint8_t>(i);
        const Color asFloat = Color32{b, b, b, b};
        const Color32 back = asFloat;
        ASSERT_EQ(back, (Color32{b, b, b, b})) << i;
    }
    EXPECT_TRUE(Color(Color32{255, 0, 51, 255}).Equals(Color{1, 0, 0.2f, 1}));
    // Lerp rounds as the conversion does: halfway to 255 is 127.5, which becomes 128.
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 100, 10, 255}, 0.5f), (Color32{128, 50, 5, 128}));
}

TEST(Color, Operations) {
    EXPECT_EQ(Color{}.a, 1.0f);
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.25f), (Color{0.25f, 0.25f, 0.25f, 1}));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 4.0f), Color::White());
    // The factor is not limited here: 0 + 2 * 0.5 = 1 for the colour channels, while alpha stays 1
    // because both ends have it.
    EXPECT_EQ(Color::LerpUnclamped(Color::Black(), Color::Gray(), 2.0f), (Color{1, 1, 1, 1}));
    // Arithmetic covers alpha and does not clamp, so two opaque colours add up to an alpha of 2.
    EXPECT_EQ(Color::Red() + Color::Blue(), (Color{1, 0, 1, 2}));
    EXPECT_EQ(Color::White() * (Color{0.5f, 0.25f, 1, 0}), (Color{0.5f, 0.25f, 1, 0}));
    EXPECT_EQ(Color::White() * 0.5f, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_NEAR(Color::White().Grayscale(), 1.0f, 1e-6f);
    EXPECT_NEAR(Color::Green().Grayscale(), 0.587f, 1e-6f);
    // Alpha takes no part in the maximum; otherwise the result would be 5.
    EXPECT_EQ((Color{0.2f, 0.9f, 0.4f, 5}).MaxColorComponent(), 0.9f);
    EXPECT_EQ(Color::Clear().a, 0.0f);
    const Color mid{0.5f, 0.5f, 0.5f};
    // This is the piecewise sRGB curve, ((0.5 + 0.055) / 1.055)^2.4. A plain power of 2.2 gives
    // about 0.218 and would fail.
    EXPECT_NEAR(mid.Linear().r, 0.214041f, 1e-5f);
    EXPECT_NEAR(mid.Linear().Gamma().g, 0.5f, 1e-5f);
}

TEST(Color, HsvRoundTrip) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // Hue is a fraction of a full turn, not degrees. For the last row the value is the largest
    // channel, 0.8, the saturation is (0.8 - 0.2) / 0.8 = 0.75 and the hue is (0.4 - 0.2) / 0.6 /
    // 6 = 1 / 18. Greys have no hue of their own and must report 0.
    for (const Case& c : std::vector<Case>{{Color::Red(), 0, 1, 1},
                                           {Color::Green(), 1.0f / 3, 1, 1},
                                           {Color::Blue(), 2.0f / 3, 1, 1},
                                           {Color::Magenta(), 5.0f / 6, 1, 1},
                                           {Color::Gray(), 0, 0, 0.5f},
                                           {Color::Black(), 0, 0, 0},
                                           {{0.8f, 0.4f, 0.2f}, 1.0f / 18, 0.75f, 0.8f}}) {
        // Starting at -1 shows that all three outputs are written even for grey and black, where
        // hue or saturation has no natural value.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        EXPECT_EQ(Color::HSVToRGB(h, s, v), c.rgb);
    }
    EXPECT_EQ(Color::HSVToRGB(1.0f, 1, 1), Color::Red());  // hue wraps
    // Values above 1 are kept by default for bright colours; passing false clamps the result to 1.
    EXPECT_EQ(Color::HSVToRGB(0, 0, 2.0f), (Color{2, 2, 2, 1}));
    EXPECT_EQ(Color::HSVToRGB(0, 0, 2.0f, false), Color::White());
}

}  // namespace
}  // namespace engine
