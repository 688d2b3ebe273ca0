/*
 * Checks how obstacles cut holes in a built navigation mesh and how the floor comes back when they
 * go. The fixture builds two walls with a 4 m gap between them, and a block placed in the gap
 * closes it. Tests then compare the length of a fixed south to north crossing, or ask whether a
 * point still has mesh under it. Obstacle changes reach the mesh when the navigation module runs,
 * so a tick stands between a change and the check of its effect.
 */
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshObstacle.h"
#include "tests/engine/nav/NavTestSupport.h"

using namespace engine;
using namespace navtest;

namespace {

class NavObstacleTest : public NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        // The base set-up installs the navigation module first; the mesh is then ready before a
        // test adds an obstacle.
        Build(GapScene());
    }
    // As a vehicle adds one at run time: the component first, then its settings.
    NavMeshObstacle* AddBlock(const Vector3& position, bool onlyStationary = false) {
        GameObject* go = GameObject::Create("block");
        go->GetTransform()->SetPosition(position);
        auto* o = go->AddComponent<NavMeshObstacle>();
        o->shape = NavMeshObstacleShape::Box;
        // 4.4 m spans x from -2.2 to 2.2, so the block overlaps both walls of the 4 m gap by 0.2 m
        // and leaves no slit beside it.
        o->size = {4.4f, 2, 0.5f};
        // Half the height up, so a block positioned at y = 0 stands on the ground instead of being
        // sunk halfway into it.
        o->center = {0, 1, 0};
        o->carving = true;
        o->carveOnlyStationary = onlyStationary;
        return o;
    }
    // The way from south to north: about 10 m through the gap, 20 m or more round the walls.
    static float Crossing() {
        NavMeshPath path;
        // No path and a partial path both give -1, which fails the check for the short way as well
        // as the one for the long way. A path that merely stops at the block therefore can't pass
        // for a detour.
        if (!NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::kAllAreas, path)) return -1;
        return path.Status() == NavMeshPathStatus::PathComplete ? path.Length() : -1;
    }
    // The reach is kept to 0.1 m so that floor beside a hole doesn't answer for a point inside it.
    static bool Open(const Vector3& p) {
        NavMeshHit hit;
        return NavMesh::SamplePosition(p, hit, 0.1f, NavMesh::kAllAreas);
    }
};

TEST_F(NavObstacleTest, CarvingReroutesAfterTheModuleRuns) {
    EXPECT_NEAR(Crossing(), 10.0f, 0.2f);
    AddBlock({0, 0, 0});
    EXPECT_NEAR(Crossing(), 10.0f, 0.2f) << "nothing changes before the navigation module runs";
    Tick();
    // The walls end at x = +-9 and the agent keeps half a metre off, so the detour is two legs of
    // about sqrt(9.5^2 + 5^2) = 10.7 m, some 21.5 m in all.
    EXPECT_GT(Crossing(), 19.0f);
    EXPECT_FALSE(Open({0, 0, 0}));
}

struct Removal {
    const char* name;
    std::function<void(NavMeshObstacle*)> remove;
    // GoogleTest finds this friend through argument-dependent lookup and prints the name in place
    // of the object's raw bytes.
    friend void PrintTo(const Removal& c, std::ostream* os) { *os << c.name; }
};

class NavObstacleRemovalTest : public NavObstacleTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(NavObstacleRemovalTest, RestoresTheShortPath) {
    NavMeshObstacle* o = AddBlock({0, 0, 0});
    Tick();
    // The gap must be closed first, or the short path at the end would prove nothing about the
    // removal.
    ASSERT_GT(Crossing(), 19.0f);
    // Some cases destroy the component or its object, so o must not be used after this call.
    GetParam().remove(o);
    Tick();
    EXPECT_NEAR(Crossing(), 10.0f, 0.2f);
}

// The last two cases leave the component alive and enabled, so the module has to notice a changed
// setting or position by itself. At z = 8 the block is clear of the crossing, which ends at z = 5.
INSTANTIATE_TEST_SUITE_P(
    Ways, NavObstacleRemovalTest,
    ::testing::Values(Removal{"DisableComponent", [](NavMeshObstacle* o) { o->SetEnabled(false); }},
                      Removal{"DeactivateObject", [](NavMeshObstacle* o) { o->GetGameObject()->SetActive(false); }},
                      Removal{"DestroyComponent", [](NavMeshObstacle* o) { Destroy(o); }},
                      Removal{"DestroyObject", [](NavMeshObstacle* o) { Destroy(o->GetGameObject()); }},
                      Removal{"CarvingOff", [](NavMeshObstacle* o) { o->carving = false; }},
                      Removal{"MovedAway", [](NavMeshObstacle* o) { o->GetTransform()->SetPosition({0, 0, 8}); }}),
    [](const ::testing::TestParamInfo<Removal>& info) { return std::string(info.param.name); });

TEST_F(NavObstacleTest, ReenablingCarvesAgain) {
    NavMeshObstacle* o = AddBlock({0, 0, 0});
    Tick();
    o->GetGameObject()->SetActive(false);
    Tick();
    // Shows that the hole was really filled; without it, the last check could pass on the hole of
    // the first tick.
    ASSERT_NEAR(Crossing(), 10.0f, 0.2f);
    o->GetGameObject()->SetActive(true);
    Tick();
    EXPECT_GT(Crossing(), 19.0f);
}

TEST_F(NavObstacleTest, SmallMovesBelowTheThresholdKeepTheHole) {
    NavMeshObstacle* o = AddBlock({0, 0, 0});
    Tick();
    ASSERT_TRUE(o->IsCarving());
    o->GetTransform()->SetPosition({0.05f, 0, 0});
    Tick();
    EXPECT_TRUE(o->IsCarving());
    EXPECT_FALSE(Open({0, 0, 0}));
    // A move of 4 m does count: a single run gives back the floor at the old place and cuts the
    // hole at the new one.
    o->GetTransform()->SetPosition({0, 0, 4});
    Tick();
    EXPECT_TRUE(Open({0, 0, 0}));
    EXPECT_FALSE(Open({0, 0, 4}));
}

TEST_F(NavObstacleTest, StationaryOnlyObstacleCarvesAfterResting) {
    // It starts behind the gap, at z = 6, so that its first hole leaves the crossing open.
    NavMeshObstacle* o = AddBlock({0, 0, 6}, true);
    o->carvingTimeToStationary = 0.5f;
    Tick();
    ASSERT_TRUE(o->IsCarving()) << "enabled at rest: carves at once";
    o->GetTransform()->SetPosition({0, 0, 0});
    // The run that sees the move drops the hole at once and cuts none at the new place, so paths
    // lead through the gap although the block stands in it.
    Tick();
    EXPECT_FALSE(o->IsCarving()) << "moving";
    EXPECT_NEAR(Crossing(), 10.0f, 0.2f);
    Ticks(15);  // 0.3 s at rest
    EXPECT_FALSE(o->IsCarving());
    // Thirty ticks make 0.6 s at rest, past the 0.5 s set above.
    Ticks(15);
    EXPECT_TRUE(o->IsCarving());
    EXPECT_GT(Crossing(), 19.0f);
}

TEST_F(NavObstacleTest, CapsuleCarvesACircleGrownByTheAgentRadius) {
    GameObject* go = GameObject::Create("post");
    go->GetTransform()->SetPosition({-6, 0, -5});
    auto* o = go->AddComponent<NavMeshObstacle>();
    // The shape is not set here, so the component's default applies, sized by radius and height.
    o->radius = 1.0f;
    o->height = 2.0f;
    o->center = {0, 1, 0};
    o->carving = true;
    Tick();
    EXPECT_FALSE(Open({-6, 0, -5}));
    // 1.3 m from the axis is outside the 1 m post itself but inside the 1.5 m that the agent's
    // half metre makes of it. The two open points below lie 1.9 m and 1.8 m away.
    EXPECT_FALSE(Open({-7.3f, 0, -5}));
    EXPECT_TRUE(Open({-7.9f, 0, -5}));
    EXPECT_TRUE(Open({-6, 0, -3.2f}));
}

TEST_F(NavObstacleTest, TurnedBoxCarvesAlongItsOwnAxis) {
    // A long thin box turned 45 degrees: its long side runs from north-west to south-east.
    GameObject* go = GameObject::Create("beam");
    go->GetTransform()->SetPosition({-6, 0, -5});
    go->GetTransform()->SetRotation(Quaternion::Euler(0, 45, 0));
    auto* o = go->AddComponent<NavMeshObstacle>();
    o->shape = NavMeshObstacleShape::Box;
    o->size = {6, 2, 0.2f};
    o->center = {0, 1, 0};
    o->carving = true;
    Tick();
    // Both points are 2 m from the centre. Along the beam that is within its half length of 3 m;
    // across it, it is well beyond 0.1 m of half thickness plus the agent's half metre. A hole cut
    // from the beam's axis-aligned bounds would swallow both, so the pair tells the two apart.
    const Vector3 alongAxis = go->GetTransform()->TransformPoint({2, 0, 0});
    const Vector3 acrossAxis = go->GetTransform()->TransformPoint({0, 0, 2});
    EXPECT_FALSE(Open(alongAxis));
    EXPECT_TRUE(Open(acrossAxis));
}

TEST_F(NavObstacleTest, ANewMeshIsCarvedAgain) {
    AddBlock({0, 0, 0});
    Tick();
    Build(GapScene());
    // The new mesh starts without holes although the block still stands there; the next run has to
    // carve it again.
    EXPECT_NEAR(Crossing(), 10.0f, 0.2f);
    Tick();
    EXPECT_GT(Crossing(), 19.0f);
}

TEST_F(NavObstacleTest, ManyObstaclesAtOnce) {
    // More than the cache takes between two updates.
    for (int i = 0; i < 100; ++i) {
        GameObject* go = GameObject::Create("post");
        // Ten posts to a row: i = 37 stands at x = -11 + 7 * 0.3 = -8.9 and z = 6 + 3 * 0.3 = 6.9.
        go->GetTransform()->SetPosition({-11 + (i % 10) * 0.3f, 0, 6 + (i / 10) * 0.3f});
        auto* o = go->AddComponent<NavMeshObstacle>();
        o->radius = 0.1f;
        o->carving = true;
    }
    // Added after the hundred posts, yet it must be carved in the same single run.
    AddBlock({0, 0, 0});
    Tick();
    EXPECT_GT(Crossing(), 19.0f);
    EXPECT_FALSE(Open({-10, 0, 7}));
}

TEST_F(NavObstacleTest, ObstaclesBeyondTheCachesRoomAreReported) {
    NavMeshBuildSettings settings;
    // Replaces the fixture's mesh with one whose cache holds two obstacles, one fewer than the
    // loop adds.
    settings.maxObstacles = 2;
    ASSERT_TRUE(NavMesh::Build(GapScene(), settings));
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        GameObject* go = GameObject::Create("post " + std::to_string(i));
        // The posts stand at x = -8, -5 and -2. The third finds the cache full, so the floor at x
        // = -2 stays open.
        go->GetTransform()->SetPosition({-8.0f + 3 * i, 0, -5});
        go->AddComponent<NavMeshObstacle>()->carving = true;
    }
    Tick();
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "navigation obstacle of \"post 2\" finds no room left in the mesh's obstacle cache"));
    EXPECT_FALSE(Open({-8, 0, -5}));
    EXPECT_TRUE(Open({-2, 0, -5}));
}

}  // namespace
