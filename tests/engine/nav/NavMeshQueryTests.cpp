/*
 * Runs path, sampling, ray and closest-edge queries against small generated scenes whose answers
 * can be worked out by hand. Most tests build a scene and then call the static NavMesh functions,
 * which answer from the mesh built last. Expected distances come from the scene's measures plus
 * the half metre the agent keeps from walls and ground edges, with some tolerance for how closely
 * the mesh follows them. The sampling and ray tables put many queries to one scene, and they also
 * fix what a failed query leaves in its result.
 */
#include <cmath>
#include <string>

#include "tests/engine/nav/NavTestSupport.h"

using namespace engine;
using namespace navtest;

namespace {

using NavMeshPathTest = NavTest;

TEST_F(NavMeshPathTest, PathAroundAWallIsCompleteAndGoesRoundAnEnd) {
    Build(WallScene());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::kAllAreas, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    // Start, target and at least one bend at the wall's end.
    ASSERT_GE(path.Corners().size(), 3u);
    EXPECT_LT(FlatDistance(path.Corners().front(), {0, 0, -5}), 0.3f);
    EXPECT_LT(FlatDistance(path.Corners().back(), {0, 0, 5}), 0.3f);
    // Round an end of the wall (x = +-6, kept half a metre off by the agent radius).
    EXPECT_GT(MaxAbsX(path), 6.0f);
    // Two legs of about sqrt(6.5^2 + 5^2) each.
    EXPECT_GT(path.Length(), 15.5f);
    // The two legs come to about 16.4 m, so this limit catches a path that wanders on its way
    // round.
    EXPECT_LT(path.Length(), 18.5f);
}

TEST_F(NavMeshPathTest, StraightPathOnOpenGround) {
    Build(Ground());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::kAllAreas, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    // Start and target alone: crossing from one mesh polygon to the next must not add corners to a
    // straight walk.
    EXPECT_EQ(path.Corners().size(), 2u);
    EXPECT_NEAR(path.Length(), 10.0f, 0.05f);
}

TEST_F(NavMeshPathTest, TargetInsideAClosedYardGivesAPartialPathToTheNearestReachablePoint) {
    Build(YardScene());
    NavMeshHit hit;
    // The target needs floor of its own, for a target off the mesh makes the path invalid rather
    // than partial.
    ASSERT_TRUE(NavMesh::SamplePosition({6, 0, 6}, hit, 0.5f, NavMesh::kAllAreas)) << "the yard has a floor";
    NavMeshPath path;
    // A partial path also returns true, so a caller who needs to arrive has to look at the status
    // as well.
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, -5}, {6, 0, 6}, NavMesh::kAllAreas, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathPartial);
    // It stops outside the yard's wall, not at the target.
    const Vector3 end = path.Corners().back();
    // The walls' outer faces are 2.5 m from the yard's centre and the agent stays another half
    // metre off, so the end should be about 3 m away or more.
    EXPECT_GT(FlatDistance(end, {6, 0, 6}), 2.0f);
    // 3.5 and 8.5 are the outer faces of the yard's walls: their middle lines at 3.75 and 8.25,
    // less or plus half of the 0.5 m thickness.
    const bool inside = end.x > 3.5f && end.x < 8.5f && end.z > 3.5f && end.z < 8.5f;
    EXPECT_FALSE(inside) << end.x << ", " << end.z;
}

TEST_F(NavMeshPathTest, TargetOffTheMeshIsInvalid) {
    Build(Ground());
    NavMeshPath path;
    // The ground ends at x = 12. With no mesh near the target there is nothing to head for, so the
    // call fails and leaves no corners, unlike the walled yard, which gives a partial path.
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {40, 0, 0}, NavMesh::kAllAreas, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.Corners().empty());
    EXPECT_FALSE(NavMesh::CalculatePath({0, 30, 0}, {1, 0, 0}, NavMesh::kAllAreas, path)) << "source far above";
}

TEST_F(NavMeshPathTest, AreaMaskWithoutWaterGoesRoundTheWater) {
    Build(WaterScene());
    NavMeshPath wet, dry;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::kAllAreas, wet));
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, kNoWater, dry));
    EXPECT_EQ(wet.Status(), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(dry.Status(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(wet.Length(), 10.0f, 0.1f);
    EXPECT_GT(MaxAbsX(dry), 5.9f);
    // Round the water's corners at x = 6, z = -1 and z = 1 the way is 2 * sqrt(6^2 + 4^2) + 2,
    // about 16.4 m, against 10 m straight through.
    EXPECT_GT(dry.Length(), 14.0f);
}

TEST_F(NavMeshPathTest, WaterAcrossTheWholeWidthMakesADryPathPartial) {
    NavMeshSourceGeometry g = Ground();
    // 30 m of water reaches past both sides of the 24 m wide ground, so no dry way round is left.
    g.AddVolume(Matrix4x4::Identity(), Vector3::Zero(), Vector3{30, 2, 2}, kWater);
    Build(g);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, kNoWater, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathPartial);
    // The path ends on the near bank, where the water begins at z = -1.
    EXPECT_LT(path.Corners().back().z, -0.9f);
}

TEST_F(NavMeshPathTest, CostlyAreaIsAvoidedWhenTheDetourIsCheap) {
    Build(WaterScene());
    NavMeshPath path;
    // Straight through costs 8 m of ground plus 2 m of water at 2, so 12, against about 16.4 for
    // the dry way round.
    NavMesh::SetAreaCost(kWater, 2.0f);
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::kAllAreas, path));
    EXPECT_LT(MaxAbsX(path), 1.0f) << "2 m of water at cost 2 is cheaper than 6 m more of walking";
    // Now the straight way costs 8 + 2 * 10 = 28, so the detour wins although water is still
    // allowed.
    NavMesh::SetAreaCost(kWater, 10.0f);
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::kAllAreas, path));
    EXPECT_GT(MaxAbsX(path), 5.9f) << "at cost 10 it is not";
    NavMesh::SetAreaCost(kWater, 0.5f);
    // A cost below 1 is raised to 1: 0.5 was set and 1 is read back.
    EXPECT_FLOAT_EQ(NavMesh::GetAreaCost(kWater), 1.0f);
}

TEST_F(NavMeshPathTest, AreaNames) {
    EXPECT_EQ(NavMesh::GetAreaFromName("Walkable"), 0);
    EXPECT_EQ(NavMesh::GetAreaFromName("Not Walkable"), 1);
    EXPECT_EQ(NavMesh::GetAreaFromName("Jump"), 2);
    EXPECT_EQ(NavMesh::GetAreaFromName("Water"), 3);
    // An unknown name gives -1, which must be checked before it is used as a shift count for an
    // area mask.
    EXPECT_EQ(NavMesh::GetAreaFromName("Lava"), -1);
    NavMesh::SetAreaName(7, "Lava");
    EXPECT_EQ(NavMesh::GetAreaFromName("Lava"), 7);
}

TEST_F(NavMeshPathTest, QueriesWithoutAMeshFail) {
    NavMesh::Clear();
    NavMeshPath path;
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 0}, NavMesh::kAllAreas, path));
    // The reach is a generous 10 m, so the miss comes from the absent mesh and not from distance.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10, NavMesh::kAllAreas));
    EXPECT_FALSE(hit.hit);
}

// --- SamplePosition ---

struct SampleCase {
    const char* name;
    Vector3 source;
    float maxDistance;
    // Bit n admits area n, so 0 admits none and finds nothing even on plain ground.
    int mask;
    bool found;
    float distance;  // expected when found
    friend void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }
};

class SamplePositionTest : public NavTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(SamplePositionTest, FindsTheNearestSurfacePointWithinReach) {
    NavMeshSourceGeometry g = WallScene();
    // The pond covers x from -11 to -7 and z from 4 to 8. From its centre, dry floor is 2 m away,
    // so a reach of 0.5 m finds nothing once water is masked out.
    g.AddVolume(Matrix4x4::Identity(), Vector3{-9, 0, 6}, Vector3{4, 2, 4}, kWater);
    Build(g);
    const SampleCase& c = GetParam();
    NavMeshHit hit;
    const bool found = NavMesh::SamplePosition(c.source, hit, c.maxDistance, c.mask);
    // Stops here on a mismatch, because the checks below differ for a find and a miss.
    ASSERT_EQ(found, c.found);
    EXPECT_EQ(hit.hit, c.found);
    if (c.found) {
        EXPECT_NEAR(hit.distance, c.distance, 0.3f);
        // The distance is measured in space, not along the ground: a source 1.5 m above the floor
        // reports 1.5.
        EXPECT_NEAR(Vector3::Distance(hit.position, c.source), hit.distance, 1e-3f);
        EXPECT_NEAR(hit.position.y, 0.0f, 0.25f);
        EXPECT_GT(hit.normal.y, 0.99f);
        EXPECT_NE(hit.mask, 0);
    } else {
        // A miss writes infinities, so its position can't be mistaken for a real point near the
        // origin.
        EXPECT_TRUE(std::isinf(hit.distance));
        EXPECT_TRUE(std::isinf(hit.position.x));
    }
}

// Inside the wall, the nearest mesh is half its thickness plus the agent's half metre away: 0.25 +
// 0.5 = 0.75 m, within a reach of 2 m but not of 0.5 m. A reach of zero finds nothing, even for a
// source on the ground.
INSTANTIATE_TEST_SUITE_P(
    Table, SamplePositionTest,
    ::testing::Values(SampleCase{"OnTheGround", {3, 0, -3}, 0.5f, NavMesh::kAllAreas, true, 0.0f},
                      SampleCase{"AboveTheGround", {3, 1.5f, -3}, 2.0f, NavMesh::kAllAreas, true, 1.5f},
                      SampleCase{"AboveOutOfReach", {3, 1.5f, -3}, 1.0f, NavMesh::kAllAreas, false, 0},
                      SampleCase{"InsideTheWallNearItsFace", {0, 0, 0}, 2.0f, NavMesh::kAllAreas, true, 0.75f},
                      SampleCase{"InsideTheWallOutOfReach", {0, 0, 0}, 0.5f, NavMesh::kAllAreas, false, 0},
                      SampleCase{"FarOffTheMesh", {50, 0, 0}, 5.0f, NavMesh::kAllAreas, false, 0},
                      SampleCase{"ZeroReach", {3, 0, -3}, 0.0f, NavMesh::kAllAreas, false, 0},
                      SampleCase{"InWaterWithWater", {-9, 0, 6}, 0.5f, NavMesh::kAllAreas, true, 0.0f},
                      SampleCase{"InWaterWithoutWater", {-9, 0, 6}, 0.5f, kNoWater, false, 0},
                      SampleCase{"NoAreas", {3, 0, -3}, 0.5f, 0, false, 0}),
    [](const ::testing::TestParamInfo<SampleCase>& info) { return std::string(info.param.name); });

TEST_F(NavTest, SampleReportsTheAreaBitOfThePoint) {
    Build(WaterScene());
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::kAllAreas));
    // The mask holds the area as a bit, not as its index: water is area 3 and reads 8, plain
    // ground is area 0 and reads 1.
    EXPECT_EQ(hit.mask, 1 << kWater);
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, -5}, hit, 0.5f, NavMesh::kAllAreas));
    EXPECT_EQ(hit.mask, 1 << 0);
}

// --- Raycast ---

struct RaycastCase {
    const char* name;
    Vector3 source;
    Vector3 target;
    int mask;
    bool blocked;
    Vector3 expected;  // where it stops (blocked) or ends (clear)
    Vector3 normal;    // of the wall it stops at
    friend void PrintTo(const RaycastCase& c, std::ostream* os) { *os << c.name; }
};

class RaycastTest : public NavTest, public ::testing::WithParamInterface<RaycastCase> {};

TEST_P(RaycastTest, StopsAtTheFirstBoundary) {
    NavMeshSourceGeometry g = WallScene();
    // A strip of water from x = 8 to 10 across the rays at z = -5. Ground goes on behind it to x =
    // 12, so a ray allowed through can end at x = 11.
    g.AddVolume(Matrix4x4::Identity(), Vector3{9, 0, -5}, Vector3{2, 2, 20}, kWater);
    Build(g);
    const RaycastCase& c = GetParam();
    NavMeshHit hit;
    // True means blocked here, whereas for SamplePosition true means that a point was found.
    EXPECT_EQ(NavMesh::Raycast(c.source, c.target, hit, c.mask), c.blocked);
    EXPECT_EQ(hit.hit, c.blocked);
    EXPECT_LT(FlatDistance(hit.position, c.expected), 0.3f) << hit.position.x << ", " << hit.position.z;
    if (c.blocked) {
        // A dot product of 1 asks for a unit normal along the expected one, which points from the
        // boundary back towards the source.
        EXPECT_NEAR(Vector3::Dot(hit.normal, c.normal), 1.0f, 0.05f);
        EXPECT_NEAR(hit.distance, FlatDistance(c.source, hit.position), 0.05f);
    }
}

// Walls and ground edges stop a ray half a metre early: the wall's face at z = -0.25 gives -0.75,
// and the ground's edge at z = -10 gives -9.5. Excluded water stops it right at its border, x = 8,
// since no agent margin is added to an area.
INSTANTIATE_TEST_SUITE_P(
    Table, RaycastTest,
    ::testing::Values(
        RaycastCase{"Clear", {-3, 0, -5}, {3, 0, -5}, NavMesh::kAllAreas, false, {3, 0, -5}, {}},
        RaycastCase{"IntoTheWall", {0, 0, -5}, {0, 0, 5}, NavMesh::kAllAreas, true, {0, 0, -0.75f}, {0, 0, -1}},
        RaycastCase{"IntoTheGroundsEdge", {0, 0, -5}, {0, 0, -15}, NavMesh::kAllAreas, true, {0, 0, -9.5f}, {0, 0, 1}},
        RaycastCase{"IntoExcludedWater", {4, 0, -5}, {10, 0, -5}, kNoWater, true, {8, 0, -5}, {-1, 0, 0}},
        RaycastCase{"ThroughAllowedWater", {4, 0, -5}, {11, 0, -5}, NavMesh::kAllAreas, false, {11, 0, -5}, {}}),
    [](const ::testing::TestParamInfo<RaycastCase>& info) { return std::string(info.param.name); });

TEST_F(NavTest, RaycastFromOffTheMeshIsBlockedWithNoArea) {
    Build(Ground());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::Raycast({40, 0, 0}, {0, 0, 0}, hit, NavMesh::kAllAreas));
    // An empty mask tells a start off the mesh from a real boundary. The ray goes nowhere, so the
    // position stays at the source and the distance at 0.
    EXPECT_EQ(hit.mask, 0);
    EXPECT_EQ(hit.position, (Vector3{40, 0, 0}));
    EXPECT_EQ(hit.distance, 0.0f);
}

TEST_F(NavTest, ClosestEdgeIsTheWallFace) {
    Build(WallScene());
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::FindClosestEdge({0, 0, -2}, hit, NavMesh::kAllAreas));
    // The mesh ends at z = -0.25 - 0.5 = -0.75, which is 1.25 m from the query point at z = -2.
    // The normal points back towards that point.
    EXPECT_NEAR(hit.distance, 1.25f, 0.3f);
    EXPECT_NEAR(hit.position.z, -0.75f, 0.3f);
    EXPECT_LT(hit.normal.z, -0.9f);
    // The hit still holds the wall found above, so the failed call has to reset it.
    EXPECT_FALSE(NavMesh::FindClosestEdge({40, 0, 0}, hit, NavMesh::kAllAreas));
    EXPECT_FALSE(hit.hit);
}

}  // namespace
