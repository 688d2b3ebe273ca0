// The lane queries that walking pedestrians use, on a small lane graph.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/world/SectorManager.h"
#include "game/traffic/TrafficTypes.h"
#include "game/traffic/lanes/TrafficManager.h"
#include "tests/game/fakes/LaneGraph.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using DunorGame::Traffic::RoadPoint;
using DunorGame::Traffic::TrafficManager;
using engine::Vector3;

// Drives the traffic manager's lane queries over a small graph in which A leads to B, B to C, and
// C on to D or E. The queries cover choosing the next point and lane, choosing a first target,
// computing where a walkway lane runs, and finding the nearest point within a sector. Random
// choices are repeated over fixed seeds, so a failure can be reproduced.
class LaneTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        DunorGame::RegisterGameCoreTypes();
        DunorGame::RegisterTrafficTypes();
        traffic = engine::GameObject::Create("Traffic")->AddComponent<TrafficManager>();
    }
    TrafficManager* traffic = nullptr;
    fakes::LaneGraph graph;
};

TEST_F(LaneTest, TheAccessorFailsWithoutAManager) {
    // The fixture has already made a manager, so it is destroyed here, and the tick lets the
    // destruction take effect before the accessor is asked.
    engine::Destroy(traffic->GetGameObject());
    Tick();
    try {
        TrafficManager::Instance();
        FAIL();
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "TrafficManager is not initialized");
    }
}

TEST_F(LaneTest, TheRouteGoesOnWithoutTurningBackAndKeepsOrDrawsTheLane) {
    for (int seed = 0; seed < 40; ++seed) {
        engine::Random::InitState(seed);
        RoadPoint* from = graph.a;
        RoadPoint* to = graph.b;
        int line = 2;
        // All three arguments are read and then overwritten: A to B on lane 2 becomes B to C,
        // still on lane 2. The next call goes on from that result.
        traffic->GetNextRoute(from, to, line);
        EXPECT_EQ(from, graph.b);
        EXPECT_EQ(to, graph.c) << "never back to where it came from";
        EXPECT_EQ(line, 2) << "B has two links and as many lanes as C can take";
        traffic->GetNextRoute(from, to, line);
        EXPECT_EQ(from, graph.c);
        // C has two ways onward, and going back to B is not among them. The lane may change here
        // but must stay between 1 and the target's LineCount.
        EXPECT_TRUE(to == graph.d || to == graph.e);
        EXPECT_GE(line, 1);
        EXPECT_LE(line, to->LineCount);
    }
    RoadPoint* from = graph.c;
    RoadPoint* to = graph.d;
    int line = 1;
    // D has no link but the one back to C, so turning round is allowed here.
    traffic->GetNextRoute(from, to, line);
    EXPECT_EQ(to, graph.c) << "a dead end turns round";
}

TEST_F(LaneTest, TheFirstTargetIsTheOnlyLinkOrARandomOne) {
    EXPECT_EQ(traffic->BestDestinationPoint(graph.a), graph.b);
    std::set<RoadPoint*> seen;
    // Sixty seeds give each of the three links a chance to come up; the set drops repeats, so it
    // must end up holding exactly B, D and E.
    for (int seed = 0; seed < 60; ++seed) {
        engine::Random::InitState(seed);
        seen.insert(traffic->BestDestinationPoint(graph.c));
    }
    // B counts as well, because a first target has no previous point to avoid.
    EXPECT_EQ(seen, (std::set<RoadPoint*>{graph.b, graph.d, graph.e}));
}

TEST_F(LaneTest, AWalkwayLaneLiesToTheRightBesideTheDivider) {
    traffic->SideWalkLineSize = 0.3f;
    Vector3 start, end;
    // The segment runs along z from 0 to 50, so the lane shifts only x, by the same 1.15 at both
    // ends.
    traffic->CalcTargetSidewalkPoint(graph.a, graph.b, 1, start, end);
    EXPECT_NEAR(start.x, 1.15f, 1e-5);
    EXPECT_NEAR(start.z, 0, 1e-5);
    EXPECT_NEAR(end.x, 1.15f, 1e-5);
    EXPECT_NEAR(end.z, 50, 1e-5);
    traffic->CalcTargetSidewalkPoint(graph.b, graph.c, 2, start, end);
    // Lane 2 lies one SideWalkLineSize further out than lane 1: 1.15 + 0.3 = 1.45.
    EXPECT_NEAR(start.x, 1.45f, 1e-5);
    EXPECT_LT(end.z, 100) << "it stops short of the junction";
}

TEST_F(LaneTest, TheClosestWalkwayPointIsSoughtInThePositionsSectorOnly) {
    engine::GameObject::Create("Sectors")->AddComponent<DunorGame::GlobalComponent::SectorManager>();
    traffic->AddPoints(graph.All());
    // At z = 40 the point at z = 50 is nearer than the one at z = 0; at z = 5 it is the other way
    // round.
    EXPECT_EQ(traffic->FindClosestPedestrianPoint(Vector3(1, 0, 40)), graph.b);
    EXPECT_EQ(traffic->FindClosestPedestrianPoint(Vector3(3, 0, 5)), graph.a);
    // No point lies in this position's sector, so the answer is null rather than the nearest point
    // elsewhere.
    EXPECT_EQ(traffic->FindClosestPedestrianPoint(Vector3(-350, 0, -350)), nullptr);
}

}  // namespace
