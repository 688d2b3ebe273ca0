// Obstacle finding (the front face, the top, the classes by height, the room above) and the climbing
// sensors (two rays, the shared grace budget, the switch-off after a jump).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "game/characters/obstacles/ClimbingSensors.h"
#include "game/characters/obstacles/ObstacleHelper.h"
#include "game/characters/obstacles/ObstaclesTypes.h"
#include "tests/support/RuntimeFixture.h"

namespace obstacles_test {
namespace {

using namespace DunorGame::Character::CharacterController;
using engine::GameObject;
using engine::Vector3;

constexpr int kObstacles = 11;
// SetLayer takes the layer's index while the queries take a mask with one bit per layer, so index
// 11 becomes 1u << 11 = 2048.
const engine::LayerMask kObstacleMask(1u << kObstacles);

class ObstacleTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::RegisterPhysicsTypes();
        DunorGame::RegisterCharactersObstaclesTypes();
        engine::PhysicsModule::Install(Rt());
        engine::Layers::ResetCollisions();
        // With triggers visible to queries, the obstacle code has to leave them out by itself.
        // TriggersAreNeitherFacesTopsNorCeilings would prove nothing if this were false.
        engine::Physics::queriesHitTriggers = true;
    }
    // A box standing on y = 0 (or from `bottom` up), `depth` deep along z from z = `front`.
    GameObject* Block(float height, float front = 2, float bottom = 0, bool trigger = false, float depth = 1,
                      int layer = kObstacles) {
        GameObject* go = GameObject::Create("Block");
        go->SetLayer(layer);
        // The transform holds the middle of the box, hence the halves. Block(0.5f, 0, 2.5f, false,
        // 4) is centred at y 2.75 and z 2, so it spans y 2.5 to 3 and z 0 to 4.
        go->GetTransform()->SetPosition(Vector3(0, bottom + height / 2, front + depth / 2));
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(Vector3(2, height, depth));
        box->SetIsTrigger(trigger);
        // Queries read the physics scene rather than the transforms, so a box must be synced
        // before a ray cast in the same frame can meet it.
        engine::Physics::SyncTransforms();
        return go;
    }
    static Obstacle Find() {
        return ObstacleHelper::FindObstacle(Vector3::Zero(), Vector3(0, 0, 1), 3, 3, kObstacleMask);
    }
};

TEST_F(ObstacleTest, CratesAreClassedByTheHeightOfTheirTop) {
    struct Case {
        float height;
        ObstacleType want;
    };
    const Case cases[] = {{0.8f, ObstacleType::ObstacleLow},
                          {1.2f, ObstacleType::ObstacleMedium},
                          {2.0f, ObstacleType::ObstacleHigh},
                          {3.5f, ObstacleType::None}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        GameObject* crate = Block(c.height);
        const Obstacle o = Find();
        EXPECT_EQ(o.Type, c.want);
        // The top of the 3.5 m crate is level with the start of the downward probe, so just the
        // three lower crates have a top point to measure.
        if (c.height < 3) {
            EXPECT_NEAR(o.WallPoint.y, c.height, 1e-3) << "the point is on the top";
            EXPECT_NEAR(o.WallPoint.z, 2.25f, 1e-3) << "a quarter metre behind the face";
            // The face is met 0.5 m above the ground, which puts the start of the probe at 0.5 + 3
            // = 3.5. Over the 0.8 m crate it then falls 2.7 m.
            EXPECT_NEAR(o.Height, 3.5f - c.height, 1e-3) << "the probe starts 3 m above the face point";
            EXPECT_NEAR(o.Distance, 2, 1e-3);
            EXPECT_NEAR(o.WallNormal.z, -1, 1e-3);
        }
        // The crate must be gone from the scene before the next pass, because the next one stands
        // in the same place and both would be hit.
        engine::DestroyImmediate(crate);
        engine::Physics::SyncTransforms();
    }
}

TEST_F(ObstacleTest, ALowCeilingLeavesNoRoomOnTop) {
    Block(1);
    GameObject* ceiling = Block(0.5f, 0, 2.5f, false, 4);  // 1.5 m above the crate's top
    EXPECT_EQ(Find().Type, ObstacleType::None);
    // The ceiling is 0.5 m thick, so a centre at 3.25 puts its underside at 3.0, which is 2 m
    // above the 1 m crate.
    ceiling->GetTransform()->SetPosition(Vector3(0, 3.25f, 2));  // 2 m of room
    engine::Physics::SyncTransforms();
    EXPECT_EQ(Find().Type, ObstacleType::ObstacleMedium);
}

TEST_F(ObstacleTest, TriggersAreNeitherFacesTopsNorCeilings) {
    Block(3, 1, 0, true);           // a trigger wall in front
    Block(4, 0, 1.2f, true, 4, 0);  // a trigger volume above the crate
    Block(1.2f);
    const Obstacle o = Find();
    EXPECT_EQ(o.Type, ObstacleType::ObstacleMedium);
    // The trigger wall's face is at z = 1 and the crate's at z = 2, so a distance of 2 shows that
    // the ray went through the trigger.
    EXPECT_NEAR(o.Distance, 2, 1e-3);
}

TEST_F(ObstacleTest, ARampIsNoFrontFace) {
    GameObject* ramp = Block(1, 2, 0, false, 3);
    // Tilted back so that its face's normal has 0.3 upwards.
    ramp->GetTransform()->SetRotation(engine::Quaternion::Euler(std::asin(0.3f) * 180 / 3.14159265f, 0, 0));
    engine::Physics::SyncTransforms();
    engine::RaycastHit hit;
    // This plain ray proves that the slope is in reach and on the right layer. The empty result
    // below therefore comes from the tilt of the face and not from a miss.
    ASSERT_TRUE(engine::Physics::Raycast(Vector3(0, 0.5f, 0), Vector3(0, 0, 1), hit, 3, kObstacleMask));
    ASSERT_NEAR(hit.normal.y, 0.3f, 1e-3);
    const Obstacle o = Find();
    EXPECT_EQ(o.Type, ObstacleType::None);
    // A rejected face leaves the whole result at its zero values, not just the type.
    EXPECT_EQ(o.Distance, 0);
    EXPECT_EQ(o.WallPoint, Vector3::Zero());
}

TEST_F(ObstacleTest, OnlyTheObstacleLayersHaveFaces) {
    // This has the shape of the 1.2 m crate that counts as medium elsewhere, but it stands on
    // layer 0, outside the mask.
    Block(1.2f, 2, 0, false, 1, 0);
    EXPECT_EQ(Find().Distance, 0);
    // A zero direction is accepted as input and yields no obstacle.
    EXPECT_EQ(ObstacleHelper::FindObstacle(Vector3::Zero(), Vector3::Zero(), 3, 3, kObstacleMask).Type,
              ObstacleType::None);
}

// A player facing +z with sensor points at 1.6 m and 0.4 m.
class ClimbingTest : public ObstacleTest {
  protected:
    void SetUp() override {
        ObstacleTest::SetUp();
        GameObject* player = GameObject::Create("Player");
        GameObject* sensors = GameObject::Create("Sensors");
        // Passing false keeps the local values, so the sensor points below are offsets from the
        // player and would move and turn with it.
        sensors->GetTransform()->SetParent(player->GetTransform(), false);
        top = GameObject::Create("Top")->GetTransform();
        bottom = GameObject::Create("Bottom")->GetTransform();
        top->SetParent(sensors->GetTransform(), false);
        bottom->SetParent(sensors->GetTransform(), false);
        top->SetLocalPosition(Vector3(0, 1.6f, 0));
        bottom->SetLocalPosition(Vector3(0, 0.4f, 0));
        s = sensors->AddComponent<ClimbingSensors>();
        s->TopPoint = top;
        s->BottomPoint = bottom;
        s->playerTransform = player->GetTransform();
        s->HookLayerMask = kObstacleMask;
        // The wall spans y 0 to 10 and z 0.5 to 1.5. Check relies on that height of 10 when it
        // works out the scale.
        wall = Block(10, 0.5f);
    }
    // Moves the wall so that `topHits` and `bottomHits` hold, then checks once and steps.
    std::pair<bool, bool> Check(bool topHits, bool bottomHits) {
        // The edge at 1.0 m lies between the sensor points at 0.4 and 1.6, so one ray can hit
        // while the other misses. For the low ray alone the wall runs from 0 to 1: centre 0.5,
        // scale 0.1. For the high ray alone it runs from 1 to 10: centre 5.5, scale 0.9.
        const float lo = bottomHits ? 0 : 1.0f, hi = topHits ? 10 : 1.0f;
        if (!topHits && !bottomHits) {
            // At z = 20 the wall keeps its last scale, which does no harm because the next call
            // that needs a hit sets the scale again.
            wall->GetTransform()->SetPosition(Vector3(0, 5, 20));
        } else {
            wall->GetTransform()->SetPosition(Vector3(0, (lo + hi) / 2, 1));
            wall->GetTransform()->SetLocalScale(Vector3(1, (hi - lo) / 10, 1));
        }
        engine::Physics::SyncTransforms();
        bool hasWall = false, climbTop = false;
        s->CheckWall(hasWall, climbTop);
        // Each check is followed by one 0.02 s step, so a run of checks also moves the clock that
        // the grace period and the switch-off depend on.
        Tick();
        return {hasWall, climbTop};
    }
    engine::Transform* top = nullptr;
    engine::Transform* bottom = nullptr;
    ClimbingSensors* s = nullptr;
    GameObject* wall = nullptr;
};

TEST_F(ClimbingTest, BothRaysMeanWallOnlyTheLowOneMeansClimbOver) {
    EXPECT_EQ(Check(true, true), std::make_pair(true, false));
    Ticks(30);  // past the half second that keeps a grace period
    EXPECT_EQ(Check(false, true), std::make_pair(false, true)) << "no grace without a wall before";
    EXPECT_EQ(Check(true, false), std::make_pair(false, false));
    EXPECT_EQ(Check(false, false), std::make_pair(false, false));
}

TEST_F(ClimbingTest, GapsShareOneBudgetOfTenGraceChecks) {
    ASSERT_TRUE(Check(true, true).first);
    std::vector<bool> seen;
    for (int i = 0; i < 6; ++i) seen.push_back(Check(false, false).first);
    ASSERT_TRUE(Check(true, true).first) << "back on the wall: the counter is not reset";
    for (int i = 0; i < 6; ++i) seen.push_back(Check(false, false).first);
    // Six misses use six of the ten grace checks. The contact in between does not refill them, so
    // the second run gets four more before it fails.
    const std::vector<bool> want{true, true, true, true, true, true, true, true, true, true, false, false};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(s->timer, 0) << "the budget runs out and starts again";
    // While the grace holds, reaching the top still reports the wall.
    ASSERT_TRUE(Check(true, true).first);
    EXPECT_EQ(Check(false, true), std::make_pair(true, true));
}

TEST_F(ClimbingTest, AnOldGracePeriodIsForgottenAfterHalfASecond) {
    ASSERT_TRUE(Check(true, true).first);
    // One check has been made and no grace check was used, so the budget of ten is still full. The
    // false below comes from the age of the contact alone.
    Ticks(26);  // 0.52 s
    EXPECT_FALSE(Check(false, false).first);
}

TEST_F(ClimbingTest, AJumpOffTheWallBlindsTheSensorsForASecond) {
    ASSERT_TRUE(Check(true, true).first);
    s->DisableSensorsForJumpOffTheWall();
    std::vector<bool> seen;
    // The wall stays in reach of both rays throughout, so a false comes from the switch-off. The
    // 45 checks cover the first 0.9 s, the last one at 0.88 s.
    for (int i = 0; i < 45; ++i) seen.push_back(Check(true, true).first);
    for (int i = 0; i < 45; ++i) EXPECT_FALSE(seen[i]) << i * 0.02 << " s after the jump";
    // This brings the total to 55 steps, or 1.1 s, which is past the second of blindness.
    Ticks(10);
    EXPECT_FALSE(s->disabled);
    EXPECT_TRUE(Check(true, true).first);
}

}  // namespace
}  // namespace obstacles_test
