// Super flight: its start and end with the player's fly state and their protections, the stat-driven
// speeds, hovering, and the level flight near the ground and over water.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/camera/manager/CameraManager.h"
#include "game/characters/StatsList.h"
#include "tests/game/characters/MotionFixture.h"

namespace motion_test {
namespace {

using DunorGame::Character::MoveState;
using DunorGame::Character::Stats::StatsList;
using In = AnimationController::Input;

// Each test starts with Start, switches flight with Fly, aims the camera with Look and feeds the
// stick through Move or Until. Look and Stick read the camera and the player's position at the
// moment they are called, so both need Start to have run, and a long flight has to call Look again
// if the camera is to keep up.
class SuperFlyTest : public MotionTest {
  protected:
    // The camera is registered before Spawn, so it is already in place when the player is created.
    // A failed ASSERT returns only from this helper; the calling test carries on.
    void Start(const Vector3& at) {
        camera = engine::GameObject::Create("GameCamera")->AddComponent<engine::Camera>();
        DunorGame::CameraSystem::CameraManager::Instance()->KandroCamera = camera;
        Spawn(at, false);
        ASSERT_TRUE(controller->UseSuperFly) << "the player's template flies";
    }
    // Only the wanted state changes here. The controller takes it up in its next step, or in a
    // direct call of StartStopSuperFly, so IsSuperFlying still has its old value right after this
    // call.
    void Fly(bool on) { player->defMoveState = on ? MoveState::Fly : MoveState::Default; }
    // The camera 4 m behind and above the player, pitched down by `down` degrees, heading `yaw`.
    void Look(float down, float yaw = 0) {
        engine::Transform* t = camera->GetTransform();
        // The rotation has to come first, because the next line takes Forward from it. At 30
        // degrees down and yaw 0, Forward is about (0, -0.5, 0.87), which puts the camera 2 m
        // above and 3.5 m behind the player.
        t->SetRotation(Quaternion::Euler(down, yaw, 0));
        t->SetPosition(Position() - t->Forward() * 4);
    }
    In Stick(float forward, bool sprint = false) const {
        In in;
        in.inputMove = Vector3(0, forward, 0);
        // The stick itself carries forward in y, while camMove is the same push turned into the
        // world along the camera, pitch included. A camera looking down therefore asks for a
        // descent as well.
        in.camMove = camera->GetTransform()->Forward() * forward;
        in.lookPos = Position() + camera->GetTransform()->Forward() * 100;
        in.sprint = sprint;
        return in;
    }
    void SetSpeedMult(float mult) {
        // All six entries get the same value, so the multiplier does not depend on which of them
        // the player's level picks. The call after the loop brings the changed table into the
        // controller's speeds.
        for (auto& table : player->stats.upgradeValues)
            if (table.stat == StatsList::SuperFlySpeedMult) table.values.assign(6, mult);
        controller->UpdatePlayerStats();
    }
    float Pitch() const {
        const float x = player->GetTransform()->Rotation().EulerAngles().x;
        // Euler angles are taken as 0 to 360 and folded to -180 to 180, so a nose raised by 10
        // degrees reads -10 instead of 350. Nose down is positive.
        return x > 180 ? x - 360 : x;
    }

    engine::Camera* camera = nullptr;
};

TEST_F(SuperFlyTest, TheFlightSpeedsFollowTheSpeedStat) {
    Start(Vector3::Zero());
    // The base speeds are 10 forward, 5 backwards and 30 in a sprint, and the multiplier scales
    // them alike: 10 * 1.5 = 15, 5 * 1.5 = 7.5 and 30 * 1.5 = 45. Strafing shares the backwards
    // value.
    const struct { float mult, forward, back, sprint; } cases[] = {{1, 10, 5, 30}, {1.5f, 15, 7.5f, 45}};
    for (const auto& c : cases) {
        SetSpeedMult(c.mult);
        EXPECT_FLOAT_EQ(controller->SuperFlySpeed, c.forward) << c.mult;
        EXPECT_FLOAT_EQ(controller->SuperFlyBackwardsSpeed, c.back);
        EXPECT_FLOAT_EQ(controller->SuperFlyStrafeSpeed, c.back);
        EXPECT_FLOAT_EQ(controller->SuperFlySprintSpeed, c.sprint);
    }
    // In flight, forward on the stick (0.8 unsprinted) times that speed along the camera.
    Fly(true);
    Look(0);
    Move(Stick(1), 20);
    // The loop ended on the multiplier 1.5, so this expects 0.8 * 15 = 12, after twenty steps to
    // get up to speed.
    EXPECT_NEAR(body->Velocity().z, 0.8f * 15, 0.5f);
}

TEST_F(SuperFlyTest, StartingAndStoppingBalanceTheProtectionsAndRestoreTheBody) {
    Start({0, 10, 0});
    controller->RDCollInvulOnFly = true;
    controller->RDExpInvulOnFly = true;
    // The second round holds the collision protection before take-off. Landing must give back only
    // what the flight took, so that hold has to survive, while in the first round nothing may be
    // left over.
    const struct { bool heldBefore; } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        if (c.heldBefore) player->SetRDCollInvul(true);
        Fly(true);
        Move(Stick(0), 2);  // the flight switches gravity off in its first root-motion pass
        ASSERT_TRUE(controller->IsSuperFlying);
        EXPECT_FLOAT_EQ(body->Drag(), 1);
        EXPECT_TRUE(player->RDCollInvul());
        EXPECT_TRUE(player->RDExpInvul());
        EXPECT_FALSE(controller->NeedCollisionCheckInCurrentState()) << "no collision knock-downs in flight";
        EXPECT_FALSE(body->UseGravity());
        // A sprint lays the capsule along the body and pitches it; landing stands both up again.
        Look(30);
        Move(Stick(1, true), 5);
        // Direction 2 is the capsule lying along the body; after landing the test expects 1,
        // upright, with its centre back at 1 m.
        EXPECT_EQ(capsule->Direction(), 2);
        EXPECT_GT(std::fabs(Pitch()), 5);
        Fly(false);
        controller->StartStopSuperFly();  // as the step's first act; its crouch scaling then moves the centre
        EXPECT_FALSE(controller->IsSuperFlying);
        EXPECT_FLOAT_EQ(body->Drag(), controller->defaultDrag);
        EXPECT_EQ(player->RDCollInvul(), c.heldBefore) << "as it was before the flight";
        EXPECT_FALSE(player->RDExpInvul());
        EXPECT_EQ(capsule->Direction(), 1);
        EXPECT_TRUE(capsule->Center().Equals(Vector3(0, 1, 0)));
        EXPECT_NEAR(Pitch(), 0, 0.01f);
        // The test releases its own hold and puts both the transform and the body back at 10 m,
        // since the sprint has carried them away and the next round shares this player.
        if (c.heldBefore) player->SetRDCollInvul(false);
        player->GetTransform()->SetPosition({0, 10, 0});
        body->SetPosition({0, 10, 0});
    }
}

TEST_F(SuperFlyTest, AGlideEndsWhenFlightStarts) {
    Start({0, 40, 0});
    Move(Stick(0), 5);
    controller->SetGliding(true);
    // Without this check the test could pass merely because the glide had never begun.
    ASSERT_TRUE(controller->IsGliding());
    Fly(true);
    Move(Stick(0));
    EXPECT_FALSE(controller->IsGliding());
    EXPECT_TRUE(controller->IsSuperFlying);
}

TEST_F(SuperFlyTest, HoveringKeepsTheHeadingAndOnlySlowsDown) {
    Start({0, 10, 0});
    // The heading of 40 degrees differs from the camera's 0, so a hover that turned towards the
    // camera would show up in the last checks. Transform and body are both set, to agree from the
    // first step.
    player->GetTransform()->SetRotation(Quaternion::Euler(0, 40, 0));
    body->SetRotation(Quaternion::Euler(0, 40, 0));
    Fly(true);
    Look(0);
    Move(Stick(0), 2);
    body->SetVelocity({4, 0, 0});
    float last = 4;
    for (int i = 0; i < 25; ++i) {
        Move(Stick(0));
        const float speed = body->Velocity().Magnitude();
        EXPECT_LT(speed, last + 1e-4f) << "never speeds up, step " << i;
        last = speed;
    }
    // The two bounds together ask for a gradual loss: after 25 steps the 4 must have dropped
    // noticeably, but not been braked to a stop.
    EXPECT_LT(last, 3.5f) << "the damping of 1 slows it";
    EXPECT_GT(last, 1.5f);
    EXPECT_NEAR(player->GetTransform()->Rotation().EulerAngles().y, 40, 0.5f);
    EXPECT_NEAR(Position().y, 10, 0.05f) << "no gravity in flight";
}

TEST_F(SuperFlyTest, NearTheGroundOrWaterTheSprintStaysLevelAndDoesNotDive) {
    // Water 3 m up over the floor: a flyer half a metre above it senses it below.
    engine::GameObject* water = engine::GameObject::Create("Water");
    water->SetLayer(engine::Layers::NameToLayer("Water"));
    water->GetTransform()->SetPosition({0, 3, 0});
    auto* volume = water->AddComponent<engine::BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetSize({400, 3, 400});
    // The centre lies 1.5 m below the object and the box is 3 m high, so its top is level with the
    // object, at y = 3.
    volume->SetCenter({0, -1.5f, 0});
    const struct {
        const char* where;
        Vector3 at;
        bool near;
    } cases[] = {{"over the floor", {-100, 0.1f, 0}, true},
                 {"over water", {100, 3.5f, 0}, true},
                 {"high up", {0, 40, 0}, false}};
    Start({0, 40, 0});
    Fly(true);
    Move(Stick(0));
    for (const auto& c : cases) {
        // One flight serves all the rows: the player is moved, turned straight and stopped, so
        // that no pitch or speed from the previous row counts in this one.
        player->GetTransform()->SetPositionAndRotation(c.at, Quaternion::Identity());
        body->SetPosition(c.at);
        body->SetRotation(Quaternion::Identity());
        body->SetVelocity(Vector3::Zero());
        float lowest = c.at.y;
        float maxPitch = -90;
        for (int i = 0; i < 25; ++i) {
            // Aimed again at each step, because the player has moved since the last one and the
            // camera must stay behind it.
            Look(30);
            Move(Stick(1, true));
            lowest = std::min(lowest, Position().y);
            maxPitch = std::max(maxPitch, Pitch());
        }
        // The camera looks 30 degrees down in every row. Over water the lowest allowed height is
        // 3.5 - 0.15 = 3.35, still above the surface; from 40 m the same input must bring the
        // flyer below 37.
        if (c.near) {
            EXPECT_LE(maxPitch, controller->MaxAngleNearTheGround + 0.01f) << c.where;
            EXPECT_GT(lowest, c.at.y - 0.15f) << c.where << ": no dive";
        } else {
            EXPECT_GT(maxPitch, 20) << c.where;
            EXPECT_LT(lowest, c.at.y - 3) << c.where << ": dives along the nose";
        }
    }
}

TEST_F(SuperFlyTest, AWallTouchedInFlightTurnsTheFlightAlongItUntilItIsGone) {
    engine::GameObject* wall = engine::GameObject::Create("Building");
    wall->SetLayer(engine::Layers::NameToLayer("ComplexStaticObject"));
    wall->GetTransform()->SetPosition({0, 5, 3.5f});
    wall->AddComponent<engine::BoxCollider>()->SetSize({60, 20, 1});  // its face at z = 3
    Start({0, 5, 0});
    Fly(true);
    Look(0, 45);
    Move(Stick(0), 2);
    // Forward along the camera, 45 degrees into the wall.
    Until(
        Stick(1),
        [&] {
            // The stick input is built once, before the loop, while the camera is moved after the
            // player each time the condition is asked.
            Look(0, 45);
            return controller->FlyNearWalls();
        },
        100);
    ASSERT_TRUE(controller->FlyNearWalls());
    Move(Stick(1), 5);
    EXPECT_TRUE(controller->FlyNearWalls()) << "while the contact lasts";
    // A push at 45 degrees has equal parts along x and z. The face looks along z and takes that
    // part away, which leaves the x part as the slide.
    const Vector3 v = body->Velocity();
    EXPECT_LT(std::fabs(v.z), 0.5f) << "nothing left of the push into the wall";
    EXPECT_GT(v.x, 3) << "it slides along the face";
    // Switched off, the wall sends no contact end; the flight lets go of it all the same.
    wall->SetActive(false);
    Move(Stick(1), 2);
    EXPECT_FALSE(controller->FlyNearWalls());
    EXPECT_GT(body->Velocity().z, 2) << "heading along the camera again";
}

}  // namespace
}  // namespace motion_test
