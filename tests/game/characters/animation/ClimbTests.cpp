// Vaulting crates by the height of their top, and climbing a wall: the start in the air, the camera's
// parameter set, facing the wall from the contacts, the lift over the top and the jump off the wall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "game/camera/manager/CameraManager.h"
#include "game/camera/modes/EmptyCameraMode.h"
#include "game/characters/abilities/rope/Rope.h"
#include "game/characters/obstacles/ClimbingSensors.h"
#include "tests/game/characters/MotionFixture.h"

namespace motion_test {
namespace {

using DunorGame::Character::CharacterController::ClimbingSensors;
using In = AnimationController::Input;

// One step's input. The stick's forward axis is z in camMove but y in inputMove, so Stick({0, 0,
// 1}) gives inputMove (0, 1, 0).
In Stick(const Vector3& camMove, bool jump = false, bool crouch = false) {
    In in;
    in.camMove = camMove;
    in.inputMove = Vector3(camMove.x, camMove.z, 0);
    in.lookPos = Vector3(0, 1, 1000);
    in.jump = jump;
    in.crouch = crouch;
    return in;
}

// Remembers the parameter sets the controller asks the camera for.
class RecordingMode : public DunorGame::CameraSystem::EmptyCameraMode {
  public:
    // Calls are kept in order and not passed on, so front() is the first set asked for and back()
    // the latest.
    void SetCameraConfigMode(const std::string& name) override { sets.push_back(name); }
    std::vector<std::string> sets;
};

class ClimbTest : public MotionTest {
  protected:
    // The layer matters as well as the shape: the crates to vault are on SimpleStaticObject, the
    // wall to climb is on ComplexStaticObject. The sync lets a query in the next step find the
    // box.
    engine::GameObject* Solid(const char* name, const char* layer, const Vector3& at, const Vector3& size) {
        engine::GameObject* go = Box(name, at, size);
        go->SetLayer(engine::Layers::NameToLayer(layer));
        engine::Physics::SyncTransforms();
        return go;
    }
    // On the floor facing +z (turned by `yaw`), standing and grounded.
    void Stand(float yaw = 0) {
        // Transform and body are turned together so that neither starts with the old heading. The
        // wait covers the animator as well as the ground flag, and 15 more steps let the body
        // settle.
        Spawn(Vector3::Zero(), false);
        player->GetTransform()->SetRotation(Quaternion::Euler(0, yaw, 0));
        body->SetRotation(Quaternion::Euler(0, yaw, 0));
        Until(Stick(Vector3::Zero()), [this] {
            return controller->AnimOnGround && animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded") &&
                   !animator->IsInTransition(0);
        });
        Move(Stick(Vector3::Zero()), 15);
    }
    // Has to be called before the jump: a mode set later would miss the first request.
    RecordingMode* CameraMode() {
        auto* cm = DunorGame::CameraSystem::CameraManager::Instance();
        auto* mode = engine::GameObject::Create("Mode")->AddComponent<RecordingMode>();
        cm->SetMode(mode, true);
        return mode;
    }
};

TEST_F(ClimbTest, AJumpAtACrateVaultsItByTheHeightOfItsTopOrJumps) {
    // The crate's front is at z = 1, a metre ahead. roomAbove is the gap between its top and the
    // slab's underside: for 1.2 and 1.5 the slab's centre is at 2.8 and its underside at 2.7. clip
    // is read only when a vault is expected, so the other rows leave it null.
    struct Case {
        const char* what;
        float height;
        float roomAbove;  // 0: open sky
        bool crouch;
        AnimState want;
        const char* clip;
    };
    const Case cases[] = {
        {"a low crate", 0.8f, 0, false, AnimState::Obstacle, "ClimbLow"},
        {"a medium crate", 1.2f, 0, false, AnimState::Obstacle, "ClimbMedium"},
        {"a high wall", 2.5f, 0, false, AnimState::Jump, nullptr},
        {"a crate under a slab", 1.2f, 1.5f, false, AnimState::Jump, nullptr},
        {"a crouched jump", 0.8f, 0, true, AnimState::Crouch, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* crate =
            Solid("Crate", "SimpleStaticObject", {0, c.height / 2, 1.5f}, {2, c.height, 1});
        engine::GameObject* slab =
            c.roomAbove > 0
                ? Solid("Slab", "SimpleStaticObject", {0, c.height + c.roomAbove + 0.1f, 1.5f}, {2, 0.2f, 1})
                : nullptr;
        // A vault starts 20 degrees off, a dot of 0.94 with +z, which is short of the 0.995 asked
        // for at the end. The body has to be turned on the way.
        Stand(c.want == AnimState::Obstacle ? 20.0f : 0.0f);
        Move(Stick(Vector3::Zero(), true, c.crouch));
        EXPECT_EQ(controller->CurAnimState(), c.want);
        if (c.want == AnimState::Obstacle) {
            // The clip's events hand the body over: no capsule and no gravity while it eases onto the top.
            bool played = false, capsuleOff = false;
            // Both flags latch, since the clip and the disabled capsule last for just a part of
            // the vault and are gone by the time the state is back to Move.
            Until(
                Stick(Vector3::Zero()),
                [&] {
                    played = played || animator->GetCurrentAnimatorStateInfo(0).IsName(c.clip);
                    capsuleOff = capsuleOff || !capsule->Enabled();
                    return controller->CurAnimState() == AnimState::Move;
                },
                300);
            EXPECT_TRUE(played);
            EXPECT_TRUE(capsuleOff);
            EXPECT_TRUE(capsule->Enabled());
            Move(Stick(Vector3::Zero()), 20);
            EXPECT_NEAR(Position().y, c.height, 0.15f) << "on the top";
            EXPECT_GT(Position().z, 1.0f);
            EXPECT_GT(Vector3::Dot(player->GetTransform()->Forward(), Vector3(0, 0, 1)), 0.995f)
                << "turned to face the crate";
        }
        // The cases share one place in the scene, so the old player, crate and slab go, with a
        // tick in between, before the next case builds its own.
        engine::Destroy(player->GetGameObject());
        engine::Destroy(crate);
        if (slab) engine::Destroy(slab);
        Tick();
    }
}

// A 4 m wall 0.6 m ahead; the player jumps at it and climbs with the stick forward.
class WallTest : public ClimbTest {
  protected:
    void SetUp() override {
        ClimbTest::SetUp();
        // The near face is at z = 0.6 and the top at y = 4. The position checks in the tests below
        // are measured against these.
        Solid("Wall", "ComplexStaticObject", {0, 2, 1.6f}, {6, 4, 2});
    }
    void JumpOnTheWall(float yaw = 0) {
        Stand(yaw);
        // The jump key held for a tenth of a second, as a tap lasts: no climb while it is down.
        Move(Stick(Vector3::Zero(), true));
        ASSERT_EQ(controller->CurAnimState(), AnimState::Jump) << "a wall too high to vault";
        Move(Stick(Vector3::Zero(), true), 4);
        EXPECT_NE(controller->CurAnimState(), AnimState::WallClimb);
        const int steps = Until(
            Stick({0, 0, 1}), [this] { return controller->CurAnimState() == AnimState::WallClimb; }, 50);
        ASSERT_LT(steps, 50);
    }
};

TEST_F(WallTest, TouchingAWallInTheAirStartsAClimbThatFacesItAndLiftsOverTheTop) {
    RecordingMode* mode = CameraMode();
    // 25 degrees off gives a dot of 0.906, so faced can turn true only if the body is rotated
    // during the climb.
    JumpOnTheWall(25);
    EXPECT_FALSE(body->UseGravity());
    ASSERT_FALSE(mode->sets.empty());
    EXPECT_EQ(mode->sets.front(), "WallClimb");
    float lowest = Position().y;
    bool faced = false, lifted = false;
    Until(
        Stick({0, 0, 1}),
        [&] {
            lifted = lifted || controller->tweening;
            // lowest follows the body up and is the floor for the next step, so a drop of more
            // than a millimetre fails. The checks stop at the lift, which carries the body past
            // the wall's face.
            if (controller->CurAnimState() == AnimState::WallClimb && !lifted) {
                EXPECT_GE(Position().y, lowest - 1e-3f) << "no slide down while the stick is up";
                lowest = Position().y;
                faced = faced || Vector3::Dot(player->GetTransform()->Forward(), Vector3(0, 0, 1)) > 0.999f;
                EXPECT_LT(Position().z, 0.35f) << "held against the wall, not through it";
            }
            return lifted && !controller->tweening && controller->CurAnimState() == AnimState::Move;
        },
        600);
    Move(Stick(Vector3::Zero()), 25);
    EXPECT_TRUE(faced) << "the contacts turned the body square to the wall";
    EXPECT_TRUE(lifted);
    EXPECT_NEAR(Position().y, 4, 0.15f) << "standing on the wall's top";
    EXPECT_GT(Position().z, 0.7f);
    EXPECT_TRUE(controller->AnimOnGround);
    EXPECT_EQ(controller->CurAnimState(), AnimState::Move);
    EXPECT_EQ(mode->sets.back(), "Default") << "the camera's set goes back once the wall is left";
}

TEST_F(WallTest, AClimbLetsGoOfARopeLineStillShown) {
    // JumpOnTheWall is not used here because the line has to be shot between standing and jumping.
    // The jump key is held for the same five steps.
    Stand();
    DunorGame::RopeNamespace::Rope* line = controller->rope.Get();
    ASSERT_NE(line, nullptr) << "the player carries its rope";
    // A slow shot at a far point keeps the line out for seconds.
    line->ShootTarget(Position() + Vector3(0, 30, -30), 5, 5);
    ASSERT_TRUE(line->RopeEnabled());
    Move(Stick(Vector3::Zero(), true), 5);
    Until(
        Stick({0, 0, 1}), [this] { return controller->CurAnimState() == AnimState::WallClimb; }, 50);
    ASSERT_EQ(controller->CurAnimState(), AnimState::WallClimb);
    EXPECT_FALSE(line->RopeEnabled());
    EXPECT_EQ(line->state, DunorGame::RopeNamespace::State::disabled);
}

TEST_F(WallTest, AJumpOnTheWallPushesAwayAlongItsNormalAndBlindsTheSensorsForASecond) {
    JumpOnTheWall();
    Move(Stick({0, 0, 1}), 10);
    ASSERT_EQ(controller->CurAnimState(), AnimState::WallClimb);
    ASSERT_NEAR(controller->WallNormal.z, -1, 1e-3f) << "from the contacts";
    // The jump is judged by the change in speed, so what the climb left in the body does not
    // count. For a mass of 50 the impulse would give 500 / 50 = 10 m/s along -z.
    const float vzBefore = body->Velocity().z;
    Move(Stick(Vector3::Zero(), true));
    EXPECT_EQ(controller->CurAnimState(), AnimState::Move);
    EXPECT_NEAR(body->Velocity().z - vzBefore, -500.0f / body->Mass(), 0.6f)
        << "an impulse of 500 along the normal";
    ClimbingSensors* sensors = controller->climbingSensors();
    ASSERT_NE(sensors, nullptr);
    EXPECT_TRUE(sensors->disabled);
    // With steps of 0.02 s, 45 of them end at about 0.9 s and 10 more at about 1.1 s, on either
    // side of the second. Blind sensors keep the jump from turning into a new climb at once.
    Move(Stick(Vector3::Zero()), 45);
    EXPECT_TRUE(sensors->disabled);
    EXPECT_NE(controller->CurAnimState(), AnimState::WallClimb);
    Move(Stick(Vector3::Zero()), 10);
    EXPECT_FALSE(sensors->disabled) << "back after 1 s";
}

TEST_F(WallTest, ContactsThatDisagreeStopThePressIntoTheWall) {
    JumpOnTheWall();
    Move(Stick({0, 0, 1}), 5);
    ASSERT_EQ(controller->CurAnimState(), AnimState::WallClimb);
    // A made-up collision, because one flat wall does not give contacts that disagree. cos 40 =
    // 0.77 is below the limit and cos 30 = 0.87 above it, and the second call must clear what the
    // first one set. The mean of two unit normals 40 degrees apart is just 0.94 long, hence the
    // check on WallNormal's length.
    engine::Collision collision;
    collision.contacts.resize(2);
    collision.contacts[0].normal = Vector3(0, 0, -1);
    collision.contacts[1].normal = Quaternion::Euler(0, 40, 0) * Vector3(0, 0, -1);
    controller->FaceWall(collision);
    EXPECT_TRUE(controller->reverseTurn) << "40 degrees apart: a dot below 0.8";
    EXPECT_NEAR(controller->WallNormal.Magnitude(), 1, 1e-5f);
    collision.contacts[1].normal = Quaternion::Euler(0, 30, 0) * Vector3(0, 0, -1);
    controller->FaceWall(collision);
    EXPECT_FALSE(controller->reverseTurn) << "30 degrees apart still agree";
}

TEST_F(ClimbTest, OnlySurfacesSteeperThanSixtyDegreesAreClimbable) {
    Spawn(Vector3::Zero(), false);
    struct Case {
        float fromVertical;  // degrees between the normal and up
        bool climbable;
    };
    // 0 is a floor, 90 an upright wall, and above 90 the surface hangs over. There is an upper
    // limit as well: 110 still counts and 140 does not.
    for (const Case c :
         {Case{0, false}, Case{50, false}, Case{70, true}, Case{90, true}, Case{110, true}, Case{140, false}})
        EXPECT_EQ(controller->IsClimbAngle(Quaternion::Euler(c.fromVertical, 0, 0) * Vector3::Up()),
                  c.climbable)
            << c.fromVertical;
}

}  // namespace
}  // namespace motion_test
