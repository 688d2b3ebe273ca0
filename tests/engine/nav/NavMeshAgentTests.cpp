/*
 * Drives navigation agents over small test meshes and checks planning, walking, stopping and
 * placement. A test builds a scene, makes an agent, gives it a destination or a finished path, and
 * then ticks the runtime. SetDestination only asks for a path, and the path appears when the
 * module runs in the next Tick, whereas CalculatePath, SetPath, Warp and Move act at once. The
 * agent keeps its own simulated position, NextPosition, which usually drives the transform but can
 * be left for other code to follow. Distances are in metres and a default tick is 0.02 s.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <vector>
#include <limits>
#include <string>

#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "tests/engine/nav/NavTestSupport.h"

using namespace engine;
using namespace navtest;

namespace {

class NavAgentTest : public NavTest {
protected:
    NavMeshAgent* MakeAgent(const Vector3& position, const char* name = "walker") {
        GameObject* go = GameObject::Create(name);
        // The position is set before the component is added, because the agent is placed on the
        // mesh as soon as it is enabled.
        go->GetTransform()->SetPosition(position);
        return go->AddComponent<NavMeshAgent>();
    }
    // Ticks until `done` or the time runs out; `each` sees every frame. Returns the seconds taken.
    float RunUntil(float seconds, const std::function<bool()>& done, const std::function<void()>& each = {}) {
        int frames = 0;
        // If `done` never holds, the loop ends with the result at or above `seconds`, so a caller
        // can test for success with a plain less-than. The break skips the increment, so being
        // done on the very first tick gives 0.
        for (; frames * 0.02f < seconds; ++frames) {
            Tick();
            if (each) each();
            if (done()) break;
        }
        return static_cast<float>(frames) * 0.02f;
    }
    // Being near the end is not enough: the agent must also be at rest, below 1 mm/s (1e-6 is the
    // square of 0.001). Asking for a path first matters too, as the remaining distance is infinite
    // without one.
    static bool Arrived(const NavMeshAgent* a) {
        return !a->PathPending() && a->HasPath() && a->RemainingDistance() <= a->stoppingDistance + 0.01f &&
               a->Velocity().SqrMagnitude() < 1e-6f;
    }
};

struct ArrivalCase {
    const char* name;
    float stoppingDistance;
    bool autoBraking;
    float minDistance;  // from the target once at rest
    float maxDistance;
    // GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of
    // the struct.
    friend void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << c.name; }
};

class NavAgentArrivalTest : public NavAgentTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(NavAgentArrivalTest, WalksRoundTheWallAndStopsWithinStoppingDistance) {
    Build(WallScene());
    const ArrivalCase& c = GetParam();
    NavMeshAgent* agent = MakeAgent({0, 0, -5});
    agent->stoppingDistance = c.stoppingDistance;
    agent->autoBraking = c.autoBraking;
    const Vector3 target{0, 0, 5};
    ASSERT_TRUE(agent->SetDestination(target));
    Transform* t = agent->GetTransform();
    // The straight line to the target runs along x = 0, so the largest sideways distance tells
    // whether the agent took the detour.
    float maxX = 0;
    const float took = RunUntil(
        15, [&] { return Arrived(agent); }, [&] { maxX = std::max(maxX, std::fabs(t->Position().x)); });
    EXPECT_LT(took, 15.0f) << "never came to rest";
    EXPECT_GT(maxX, 6.0f) << "went round an end of the wall";
    const float d = FlatDistance(t->Position(), target);
    EXPECT_GE(d, c.minDistance);
    EXPECT_LE(d, c.maxDistance);
    EXPECT_NEAR(t->Position().y, 0.0f, 0.25f);
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathComplete);
}

// With braking the agent comes to rest just inside its stopping distance, between 1.3 and 1.55 m.
// Without braking it may roll on towards the target, so the lower bound is 0 and only the upper
// one holds.
INSTANTIATE_TEST_SUITE_P(Table, NavAgentArrivalTest,
                         ::testing::Values(ArrivalCase{"OnThePoint", 0.0f, true, 0.0f, 0.05f},
                                           ArrivalCase{"BrakingShort", 1.5f, true, 1.3f, 1.55f},
                                           ArrivalCase{"CoastingIn", 1.5f, false, 0.0f, 1.55f}),
                         [](const ::testing::TestParamInfo<ArrivalCase>& info) { return std::string(info.param.name); });

TEST_F(NavAgentTest, DestinationIsPlannedWhenTheModuleRuns) {
    Build(WallScene());
    NavMeshAgent* agent = MakeAgent({0, 0, -5});
    ASSERT_TRUE(agent->IsOnNavMesh());
    // Infinity stands for an unknown distance, both without a path and while one is still pending.
    EXPECT_TRUE(std::isinf(agent->RemainingDistance()));
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    EXPECT_TRUE(agent->PathPending());
    EXPECT_FALSE(agent->HasPath());
    EXPECT_TRUE(std::isinf(agent->RemainingDistance()));
    // Until the path is planned this is exactly the point asked for. Afterwards it may have
    // shifted a little onto the mesh, hence the tolerance further down.
    EXPECT_EQ(agent->Destination(), (Vector3{0, 0, 5}));
    Tick();
    EXPECT_FALSE(agent->PathPending());
    EXPECT_TRUE(agent->HasPath());
    // The straight distance is 10 m; the way round the wall end makes up the rest.
    EXPECT_NEAR(agent->RemainingDistance(), 16.8f, 1.0f);
    EXPECT_LT(FlatDistance(agent->Destination(), {0, 0, 5}), 0.3f);
    EXPECT_GT(std::fabs(agent->SteeringTarget().x), 6.0f) << "the first corner is an end of the wall";
    const NavMeshPath path = agent->Path();
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(path.Length(), agent->RemainingDistance(), 0.05f);
}

TEST_F(NavAgentTest, RemainingDistanceShrinksAsItWalks) {
    Build(Ground());
    NavMeshAgent* agent = MakeAgent({-8, 0, 0});
    agent->SetDestination({8, 0, 0});
    Tick();
    float last = agent->RemainingDistance();
    EXPECT_NEAR(last, 16.0f, 0.2f);
    for (int i = 0; i < 50; ++i) {
        Tick();
        EXPECT_LE(agent->RemainingDistance(), last + 1e-4f);
        last = agent->RemainingDistance();
    }
    // Fifty ticks are one second, in which an agent at the default speed gets about 2.7 m from
    // rest: 16 - 2.7 = 13.3.
    EXPECT_LT(last, 14.0f);
    EXPECT_NEAR(last, FlatDistance(agent->NextPosition(), {8, 0, 0}), 0.05f);
}

TEST_F(NavAgentTest, SteeringOnlyAgentLeavesTheTransformAlone) {
    Build(WallScene());
    NavMeshAgent* agent = MakeAgent({0, 0, -5});
    agent->updatePosition = false;
    agent->updateRotation = false;
    Transform* t = agent->GetTransform();
    const Vector3 start = t->Position();
    const Quaternion turn = t->Rotation();
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    Ticks(50);
    // Compared exactly: with both update flags off, not even a rounding error may reach the
    // transform.
    EXPECT_EQ(t->Position(), start);
    EXPECT_EQ(Quaternion::Angle(t->Rotation(), turn), 0.0f);
    // The simulation goes on walking although the transform stands still, and the steering values
    // stay usable for whatever moves the body.
    EXPECT_GT(FlatDistance(agent->NextPosition(), start), 2.0f);
    EXPECT_GT(agent->DesiredVelocity().Magnitude(), 1.0f);
    EXPECT_GT(FlatDistance(agent->SteeringTarget(), agent->NextPosition()), 0.5f);
}

TEST_F(NavAgentTest, SteeringOnlyAgentFollowsTheBodyThatMovesIt) {
    Build(WallScene());
    NavMeshAgent* agent = MakeAgent({0, 0, -5});
    agent->updatePosition = false;
    agent->SetDestination({0, 0, 5});
    Tick();
    Transform* t = agent->GetTransform();
    // The body walks east on its own, slower than the agent would.
    for (int i = 0; i < 50; ++i) {
        // 0.05 m a tick is 2.5 m/s, below the agent's default 3.5 m/s. The simulated position must
        // therefore be pulled back to the body and not run ahead of it.
        t->SetPosition(t->Position() + Vector3{0.05f, 0, 0});
        Tick();
        EXPECT_LT(FlatDistance(agent->NextPosition(), t->Position()), 0.1f) << "frame " << i;
    }
    EXPECT_TRUE(agent->HasPath());
    EXPECT_GT(agent->SteeringTarget().x, 6.0f) << "heads for the nearer, east end";
}

TEST_F(NavAgentTest, AgentOnAChildFollowsItsMovingParentAndKeepsItsPath) {
    Build(Ground());
    GameObject* car = GameObject::Create("car");
    car->GetTransform()->SetPosition({-8, 0, -5});
    NavMeshAgent* agent = MakeAgent({-8, 0, -5}, "navigator");
    agent->GetTransform()->SetParent(car->GetTransform());
    ASSERT_TRUE(agent->SetDestination({8, 0, 5}));
    Tick();
    for (int i = 0; i < 40; ++i) {
        // 0.2 m a tick is 10 m/s, far faster than the agent walks, so it can only keep up by being
        // carried.
        car->GetTransform()->SetPosition(car->GetTransform()->Position() + Vector3{0.2f, 0, 0});
        // The agent moves its own transform as well; putting the child back on the car each frame
        // undoes that step.
        agent->GetTransform()->SetLocalPosition(Vector3::Zero());
        Tick();
        EXPECT_LT(FlatDistance(agent->NextPosition(), car->GetTransform()->Position()), 0.15f);
    }
    EXPECT_TRUE(agent->HasPath());
    EXPECT_LT(FlatDistance(agent->Destination(), {8, 0, 5}), 0.3f);
    // The path has to be steered from the carried position: a dot product above 0.95 keeps the
    // wanted direction within about 18 degrees of the target.
    const Vector3 want = (Vector3{8, 0, 5} - agent->NextPosition()).Normalized();
    EXPECT_GT(Vector3::Dot(agent->DesiredVelocity().Normalized(), want), 0.95f);
}

TEST_F(NavAgentTest, WarpPlacesTheAgentAndDropsItsPath) {
    Build(WallScene());
    NavMeshAgent* agent = MakeAgent({0, 0, -5});
    agent->SetDestination({0, 0, 5});
    Ticks(5);
    // The point lies 0.3 m above the floor, and the agent is set down on the surface beneath it.
    ASSERT_TRUE(agent->Warp({5, 0.3f, 5}));
    EXPECT_FALSE(agent->HasPath());
    EXPECT_LT(FlatDistance(agent->GetTransform()->Position(), {5, 0, 5}), 0.05f);
    EXPECT_NEAR(agent->GetTransform()->Position().y, 0.0f, 0.25f);
    Ticks(10);
    EXPECT_LT(FlatDistance(agent->GetTransform()->Position(), {5, 0, 5}), 0.05f) << "no path: it stays";

    const Vector3 before = agent->GetTransform()->Position();
    // Nothing walkable is near x = 40. A refused warp must change nothing, neither the position
    // nor the placement.
    EXPECT_FALSE(agent->Warp({40, 0, 0}));
    EXPECT_EQ(agent->GetTransform()->Position(), before);
    EXPECT_TRUE(agent->IsOnNavMesh());
}

TEST_F(NavAgentTest, ResetPathStopsTheWalk) {
    Build(Ground());
    NavMeshAgent* agent = MakeAgent({-8, 0, 0});
    agent->SetDestination({8, 0, 0});
    Ticks(50);
    // The agent has to be at speed here, or the stop below would prove nothing.
    ASSERT_GT(agent->Velocity().Magnitude(), 3.0f);
    agent->ResetPath();
    EXPECT_FALSE(agent->HasPath());
    EXPECT_FALSE(agent->PathPending());
    EXPECT_TRUE(std::isinf(agent->RemainingDistance()));
    // The wanted velocity drops to zero at once, while the real one runs down over the following
    // frames.
    EXPECT_EQ(agent->DesiredVelocity(), Vector3::Zero());
    Ticks(30);
    const Vector3 rest = agent->NextPosition();
    EXPECT_LT(agent->Velocity().Magnitude(), 1e-3f);
    Ticks(20);
    // Exact equality: once at rest the agent must not creep.
    EXPECT_EQ(agent->NextPosition(), rest);
}

TEST_F(NavAgentTest, StoppedAgentBrakesAndResumes) {
    Build(Ground());
    NavMeshAgent* agent = MakeAgent({-8, 0, 0});
    agent->SetDestination({8, 0, 0});
    Ticks(50);
    agent->SetIsStopped(true);
    const Vector3 at = agent->NextPosition();
    // Braking takes 3.5 / 8 = 0.44 s, and 40 ticks give it 0.8 s. The distance is 3.5 * 3.5 / (2 *
    // 8), about 0.77 m.
    Ticks(40);
    EXPECT_EQ(agent->DesiredVelocity(), Vector3::Zero());
    EXPECT_LT(agent->Velocity().Magnitude(), 1e-3f);
    // 3.5 m/s braking at 8 m/s^2 takes under a metre.
    EXPECT_LT(FlatDistance(agent->NextPosition(), at), 1.0f);
    // Unlike ResetPath, stopping keeps the path, so the walk resumes without a new destination.
    EXPECT_TRUE(agent->HasPath());
    agent->SetIsStopped(false);
    EXPECT_LT(RunUntil(10, [&] { return Arrived(agent); }), 10.0f);
}

TEST_F(NavAgentTest, ReenabledAgentIsNoLongerStoppedAndHasNoPath) {
    Build(Ground());
    NavMeshAgent* agent = MakeAgent({-8, 0, 0});
    agent->SetDestination({8, 0, 0});
    Ticks(10);
    agent->SetIsStopped(true);
    // Deactivating takes the agent off the mesh. Activating it places it again without a Tick, but
    // the path and the stopped flag are not carried over.
    agent->GetGameObject()->SetActive(false);
    EXPECT_FALSE(agent->IsOnNavMesh());
    agent->GetGameObject()->SetActive(true);
    EXPECT_FALSE(agent->IsStopped());
    EXPECT_FALSE(agent->HasPath());
    EXPECT_TRUE(agent->IsOnNavMesh());
}

TEST_F(NavAgentTest, AgentWithoutWaterInItsMaskWalksRoundTheWater) {
    Build(WaterScene());
    // The same walk is done twice: with every area allowed it goes straight through the water, and
    // without water in the mask it has to go round.
    for (int mask : {NavMesh::kAllAreas, kNoWater}) {
        NavMeshAgent* agent = MakeAgent({0, 0, -5});
        agent->areaMask = mask;
        ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
        bool wet = false;
        float maxX = 0;
        RunUntil(
            15, [&] { return Arrived(agent); },
            [&] {
                NavMeshHit hit;
                // The sample uses all areas whatever the agent's own mask is, so that it can
                // report water under an agent that should not be there.
                if (NavMesh::SamplePosition(agent->NextPosition(), hit, 0.2f, NavMesh::kAllAreas))
                    wet = wet || hit.mask == 1 << kWater;
                maxX = std::max(maxX, std::fabs(agent->NextPosition().x));
            });
        EXPECT_LT(FlatDistance(agent->NextPosition(), {0, 0, 5}), 0.1f) << mask;
        EXPECT_EQ(wet, mask == NavMesh::kAllAreas) << mask;
        // Comparing two bools checks both ways: the detour must happen without water and must not
        // happen with it.
        EXPECT_EQ(maxX > 5.5f, mask == kNoWater) << mask;
        // The first walker now stands on the target of the second, so it is removed between the
        // rounds.
        Destroy(agent->GetGameObject());
    }
}

TEST_F(NavAgentTest, SamplePathPositionFollowsThePathAndItsAreas) {
    Build(WaterScene());
    NavMeshAgent* agent = MakeAgent({0, 0, -5});
    agent->SetDestination({0, 0, 5});
    Tick();
    const Vector3 from = agent->NextPosition();
    NavMeshHit hit;
    // The whole path is shorter than 50 m: it ends early.
    EXPECT_TRUE(agent->SamplePathPosition(NavMesh::kAllAreas, 50, hit));
    EXPECT_NEAR(hit.distance, FlatDistance(from, {0, 0, 5}), 0.1f);
    // Without water the sample stops where the water starts.
    EXPECT_TRUE(agent->SamplePathPosition(kNoWater, 50, hit));
    EXPECT_NEAR(hit.position.z, -1.0f, 0.3f);
    // The mask names the area that stopped the sample, not the last one allowed.
    EXPECT_EQ(hit.mask, 1 << kWater);
    // Far enough along, it reaches the full distance.
    EXPECT_FALSE(agent->SamplePathPosition(NavMesh::kAllAreas, 5, hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    // Five metres on from z = -5 is z = 0, in the water; the two metres asked for below end near z
    // = -3, still on area 0.
    EXPECT_NEAR(hit.position.z, from.z + 5, 0.05f);
    EXPECT_EQ(hit.mask, 1 << kWater);
    EXPECT_FALSE(agent->SamplePathPosition(NavMesh::kAllAreas, 2, hit));
    EXPECT_EQ(hit.mask, 1 << 0);
}

TEST_F(NavAgentTest, AgentOffTheMeshRefusesToPlan) {
    Build(Ground());
    LogCapture log;
    NavMeshAgent* agent = MakeAgent({40, 0, 0});
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
    NavMeshPath path;
    EXPECT_FALSE(agent->CalculatePath({0, 0, 0}, path));
    // The placement warning must not come again on later ticks, hence the count of exactly one
    // below.
    Ticks(3);
    EXPECT_EQ(agent->GetTransform()->Position(), (Vector3{40, 0, 0}));
    EXPECT_EQ(log.Count("navigation agent of \"walker\" is not close enough to the navigation mesh"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SetDestination needs an active agent placed on a navigation mesh"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CalculatePath needs an active agent placed on a navigation mesh"));
    // Moved onto the mesh, it is placed.
    agent->GetTransform()->SetPosition({4, 0, 0});
    // No Tick lies between the move and this check, so the new position counts at once.
    EXPECT_TRUE(agent->IsOnNavMesh());
}

TEST_F(NavAgentTest, UnreachableDestinationGivesAPartialPathWalkedToItsEnd) {
    Build(YardScene());
    NavMeshAgent* agent = MakeAgent({-5, 0, -5});
    ASSERT_TRUE(agent->SetDestination({6, 0, 6}));
    Tick();
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathPartial);
    RunUntil(15, [&] { return Arrived(agent); });
    // The remaining distance is measured along the partial path, so the agent counts as arrived at
    // its end although the target is still over 2 m away.
    EXPECT_TRUE(Arrived(agent));
    EXPECT_GT(FlatDistance(agent->NextPosition(), {6, 0, 6}), 2.0f);
}

TEST_F(NavAgentTest, CalculatedPathCanBeGivenToTheAgent) {
    Build(WallScene());
    NavMeshAgent* agent = MakeAgent({0, 0, -5});
    NavMeshPath path;
    ASSERT_TRUE(agent->CalculatePath({0, 0, 5}, path));
    EXPECT_FALSE(agent->HasPath()) << "calculating does not walk";
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    ASSERT_TRUE(agent->SetPath(path));
    EXPECT_TRUE(agent->HasPath());
    // A path handed over is taken up at once, with no pending phase as after SetDestination.
    EXPECT_FALSE(agent->PathPending());
    EXPECT_LT(RunUntil(15, [&] { return Arrived(agent); }), 15.0f);
    EXPECT_LT(FlatDistance(agent->NextPosition(), {0, 0, 5}), 0.05f);
}

TEST_F(NavAgentTest, PathStartingElsewhereIsJoinedFromWhereTheAgentStands) {
    Build(WallScene());
    NavMeshAgent* agent = MakeAgent({-3, 0, -5});
    NavMeshPath path;
    // The path begins 6 m east of the agent, which must find its own way onto it and still finish
    // at the path's end.
    ASSERT_TRUE(NavMesh::CalculatePath({3, 0, -5}, {0, 0, 5}, NavMesh::kAllAreas, path));
    ASSERT_TRUE(agent->SetPath(path));
    EXPECT_LT(RunUntil(15, [&] { return Arrived(agent); }), 15.0f);
    EXPECT_LT(FlatDistance(agent->NextPosition(), {0, 0, 5}), 0.05f);
}

TEST_F(NavAgentTest, PathOfAnOlderMeshIsRefused) {
    Build(WallScene());
    NavMeshAgent* agent = MakeAgent({0, 0, -5});
    NavMeshPath path;
    ASSERT_TRUE(agent->CalculatePath({0, 0, 5}, path));
    // The geometry is the same but the mesh is a new one, and a path belongs to the mesh it was
    // computed on.
    Build(WallScene());
    EXPECT_FALSE(agent->SetPath(path));
    EXPECT_FALSE(agent->HasPath());
    EXPECT_TRUE(agent->IsOnNavMesh()) << "placed again on the new mesh";
}

TEST_F(NavAgentTest, CarvingAcrossItsWayMakesTheAgentGoRound) {
    Build(GapScene());
    NavMeshAgent* agent = MakeAgent({0, 0, -5});
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    // 0.4 s of walking: the agent is under way on a path through the gap when the gap closes.
    Ticks(20);
    GameObject* go = GameObject::Create("van");
    auto* o = go->AddComponent<NavMeshObstacle>();
    o->shape = NavMeshObstacleShape::Box;
    o->size = {4.4f, 2, 0.5f};
    // With a height of 2 and its centre at y = 1 the box stands on the floor, and its width
    // reaches 2.2 m to either side.
    o->center = {0, 1, 0};
    o->carving = true;
    float maxX = 0;
    RunUntil(
        20, [&] { return Arrived(agent); }, [&] { maxX = std::max(maxX, std::fabs(agent->NextPosition().x)); });
    EXPECT_TRUE(Arrived(agent));
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathComplete);
    // No new destination was given, so the agent must have replanned by itself and gone round the
    // far end.
    EXPECT_GT(maxX, 9.0f);
}

TEST_F(NavAgentTest, MoveSlidesAlongTheSurfaceUpToWalls) {
    Build(WallScene());
    NavMeshAgent* agent = MakeAgent({0, 0, -3});
    agent->Move({1, 0, 0});
    EXPECT_LT(FlatDistance(agent->GetTransform()->Position(), {1, 0, -3}), 0.01f);
    // This asks for z = -3 + 5 = 2, beyond the wall; the move ends short of the wall face instead
    // of failing.
    agent->Move({0, 0, 5});
    EXPECT_NEAR(agent->GetTransform()->Position().z, -0.75f, 0.3f) << "stops at the wall";
}

TEST_F(NavAgentTest, TurnsAtItsAngularSpeed) {
    Build(Ground());
    NavMeshAgent* agent = MakeAgent({0, 0, 0});
    agent->angularSpeed = 90;
    agent->acceleration = 100;
    agent->SetDestination({0, 0, -8});  // straight behind
    Tick();
    const float turned = Vector3::Angle(Vector3::Forward(), agent->GetTransform()->Forward());
    EXPECT_GT(turned, 0.5f);
    // 90 degrees a second over one tick of 0.02 s is 1.8 degrees.
    EXPECT_LE(turned, 90 * 0.02f + 0.01f);
    // Three seconds leave room for 270 degrees, and the half turn needs 180.
    Ticks(150);
    EXPECT_GT(Vector3::Dot(agent->GetTransform()->Forward(), Vector3::Back()), 0.99f);
}

TEST_F(NavAgentTest, AgentMadeBeforeAnyMeshIsPlacedOnceTheSceneMeshExists) {
    module_->SetGeometrySource([](Scene&, const NavMeshBuildSettings&) { return Ground(); });
    NavMeshAgent* agent = MakeAgent({1, 0, 1});
    EXPECT_FALSE(module_->HasMesh()) << "enabling does not build";
    // The mesh is built from the geometry source when the module runs, and the waiting agent is
    // placed in the same frame.
    Tick();
    EXPECT_TRUE(module_->HasMesh());
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({5, 0, 5}));
}

TEST_F(NavAgentTest, CopiesKeepTheirSettingsAndWalkOnTheirOwn) {
    Build(Ground());
    NavMeshAgent* agent = MakeAgent({-8, 0, 0});
    agent->speed = 7;
    agent->stoppingDistance = 0.5f;
    agent->areaMask = kNoWater;
    agent->updateRotation = false;
    agent->SetIsStopped(true);
    GameObject* copy = Instantiate(agent->GetGameObject(), Vector3{-8, 0, 4}, Quaternion::Identity());
    auto* twin = copy->GetComponent<NavMeshAgent>();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->speed, 7.0f);
    EXPECT_EQ(twin->stoppingDistance, 0.5f);
    EXPECT_EQ(twin->areaMask, kNoWater);
    EXPECT_FALSE(twin->updateRotation);
    // Settings are copied, but the stopped flag belongs to the running agent and starts afresh.
    EXPECT_FALSE(twin->IsStopped()) << "a new agent starts moving";
    ASSERT_TRUE(twin->SetDestination({8, 0, 4}));
    Ticks(50);
    // A second from rest at 8 m/s^2: about 3.9 m at 7 m/s, 2.7 m at the default 3.5 m/s.
    EXPECT_NEAR(twin->NextPosition().x + 8, 3.9f, 0.2f);
    EXPECT_EQ(agent->NextPosition().x, -8.0f) << "the original has no destination";
}

// Keeps the frame's debug lines, which are gone once the frame ends.
class LineCatcher : public RuntimeModule {
public:
    const char* Name() const override { return "line catcher"; }
    void Render() override { lines = DebugDraw::Segments(); }
    std::vector<DebugDraw::Segment> lines;
};

TEST_F(NavAgentTest, DrawsItsPathWhenGizmosAreOn) {
    Build(WallScene());
    // The runtime owns the module; the returned pointer is kept only to read the lines after the
    // frame.
    auto* catcher = static_cast<LineCatcher*>(Rt().AddModule(std::make_unique<LineCatcher>(), 1000));
    NavMeshAgent* agent = MakeAgent({0, 0, -5});
    agent->SetDestination({0, 0, 5});
    // The path is planned in this frame, with gizmos still off, so the next one has something to
    // draw.
    Tick();
    Rt().gizmos = true;
    Tick();
    const NavMeshPath path = agent->Path();
    int pathLines = 0;
    for (const DebugDraw::Segment& s : catcher->lines) pathLines += s.color == Color::Cyan();
    // A path of n corners is drawn as n - 1 segments. Going round the wall takes at least one
    // corner between the ends, so there are two or more.
    EXPECT_EQ(pathLines, static_cast<int>(path.Corners().size()) - 1);
    EXPECT_GE(pathLines, 2);
}

}  // namespace
