// The animation controller on the player's template: its state machine, input conversion and turning,
// the crouch capsule, the animator's parameters and the ground root motion at the clips' speeds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Mathf.h"
#include "game/characters/targeting/TargetManager.h"
#include "tests/game/characters/MotionFixture.h"

namespace motion_test {
namespace {

using In = AnimationController::Input;

// Feeds the animation controller hand-made input records on level ground and a ramp, and checks
// its state, the converted stick, the capsule, the animator's parameters and the distance that
// root motion covers. The fixture spawns one player with its own step switched off and lets it
// settle, so each Move is one physics step followed by one controller step on the given record.
// Table tests run all their rows on that same player, so rows that depend on heading or state put
// it back first. The attack record is passed by pointer and must outlive the steps that use it.
In Stick(const Vector3& camMove, bool sprint = false) {
    In in;
    in.camMove = camMove;
    in.inputMove = Vector3(camMove.x, camMove.z, 0);
    in.lookPos = Vector3(0, 1, 1000);
    in.sprint = sprint;
    return in;
}

class ControllerTest : public MotionTest {
  protected:
    void SetUp() override {
        // Boots the runtime and lays the floor, both of which the spawn and its first step rely
        // on.
        MotionTest::SetUp();
        Spawn(Vector3::Zero(), false);
        Move(Stick(Vector3::Zero()), 10);  // settled on the floor
    }
    DunorGame::Character::CharacterController::AttackState aim_;
};

// The first two flags prepare the player; the last four are the input of the single step under
// test.
struct StateCase {
    const char* name;
    bool superFlying;  // the base state is Fly
    bool aimFirst;     // reach the aiming state first
    bool die, crouch, aim, reset;
    AnimState expected;
};

TEST_F(ControllerTest, TheStateFollowsTheInputFlagsByTheFirstRuleThatHolds) {
    // Rows with two flags set fix the precedence: death wins over crouching, and crouching over
    // aiming. "nothing on foot" starts out aiming, so it checks that the aiming state is left once
    // the flag drops.
    const StateCase cases[] = {
        {"die on foot", false, false, true, false, false, false, AnimState::Death},
        {"crouch on foot", false, false, false, true, false, false, AnimState::Crouch},
        {"die before crouch", false, false, true, true, false, false, AnimState::Death},
        {"aim on foot", false, false, false, false, true, false, AnimState::MoveAim},
        {"crouch before aim", false, false, false, true, true, false, AnimState::Crouch},
        {"nothing on foot", false, true, false, false, false, false, AnimState::Move},
        {"crouch in flight is ignored", true, false, false, true, false, false, AnimState::Fly},
        {"aim in flight", true, false, false, false, true, false, AnimState::FlyAim},
        {"die while aiming in flight", true, true, true, false, true, false, AnimState::Death},
    };
    for (const StateCase& c : cases) {
        // Flight follows the player's fly state from the step's start.
        player->defMoveState =
            c.superFlying ? DunorGame::Character::MoveState::Fly : DunorGame::Character::MoveState::Default;
        In rest = Stick(Vector3::Zero());
        DunorGame::Character::CharacterController::AttackState attack;
        attack.Clear();
        // Held by pointer, so later writes to attack.Aim reach the controller through this record
        // and through the copy made of it below, without being assigned again.
        rest.AttackState = &attack;
        // A reset is what gets the player out of Death, which would otherwise carry over from one
        // row into the next.
        rest.reset = true;
        Move(rest);  // back to the base state from wherever the last case left it
        rest.reset = false;
        if (c.aimFirst) {
            attack.Aim = true;
            Move(rest);
            attack.Aim = false;
        }
        In in = rest;
        in.die = c.die;
        in.crouch = c.crouch;
        attack.Aim = c.aim;
        in.reset = c.reset;
        Move(in);
        EXPECT_EQ(controller->CurAnimState(), c.expected) << c.name;
        EXPECT_EQ(controller->IsSuperFlying, c.superFlying) << c.name;
    }
    player->defMoveState = DunorGame::Character::MoveState::Default;
}

TEST_F(ControllerTest, DeathLastsUntilAReset) {
    In in = Stick(Vector3::Zero());
    in.die = true;
    Move(in);
    // The flag is dropped, yet 20 further steps must leave the state as it is: death is latched,
    // not held by the input.
    in.die = false;
    Move(in, 20);
    EXPECT_EQ(controller->CurAnimState(), AnimState::Death);
    in.reset = true;
    Move(in);
    EXPECT_EQ(controller->CurAnimState(), AnimState::Move);
}

struct ConvertCase {
    const char* name;
    Vector3 camMove;
    bool sprint;
    float forward, turn, strafe;
};

TEST_F(ControllerTest, TheStickBecomesForwardTurnAndStrafeInTheBodysFrame) {
    // Without sprint the stick is scaled by 0.8, while the turn is an angle and is not scaled: a
    // stick to the right gives pi / 2 and a strafe of 0.8. Straight behind gives a forward of -1
    // and a turn of pi.
    const ConvertCase cases[] = {
        {"full stick ahead runs", {0, 0, 1}, false, 0.8f, 0, 0},
        {"sprinting takes the whole stick", {0, 0, 1}, true, 1, 0, 0},
        {"to the right turns a quarter", {1, 0, 0}, false, 0, engine::Mathf::PI / 2, 0.8f},
        {"behind turns half way", {0, 0, -1}, true, -1, engine::Mathf::PI, 0},
    };
    for (const ConvertCase& c : cases) {
        // The amounts are measured in the body's frame and the previous row has begun to turn it,
        // so transform and rigidbody both go back to facing +z.
        player->GetTransform()->SetRotation(Quaternion::Identity());
        body->SetRotation(Quaternion::Identity());
        Move(Stick(c.camMove, c.sprint));
        // The frame before the step may turn the body by a hair on its own root rotation.
        EXPECT_NEAR(controller->GetForwardAmount(), c.forward, 2e-3f) << c.name;
        // A half turn may come out as pi or -pi, so the sign is left out of the comparison.
        EXPECT_NEAR(std::fabs(controller->GetTurnAmount()), c.turn, 2e-3f) << c.name;
        EXPECT_NEAR(controller->GetStrafeAmount(), c.strafe, 2e-3f) << c.name;
    }
}

TEST_F(ControllerTest, AtRestTheBodyTurnsTowardALookPointBeyondTheThreshold) {
    // 120 degrees to the right adds 120 x 2 x 0.001; 90 degrees adds nothing.
    const struct {
        float degrees;
        float turn;
    } cases[] = {{120, 0.24f}, {90, 0}, {-120, -0.24f}};
    for (const auto& c : cases) {
        player->GetTransform()->SetRotation(Quaternion::Identity());
        body->SetRotation(Quaternion::Identity());
        In in = Stick(Vector3::Zero());
        const float a = c.degrees * engine::Mathf::Deg2Rad;
        // The angle runs from +z toward +x: 120 degrees puts the point 86.6 m to the right and 50
        // m behind. It is taken from the current position, since the angle to a fixed point would
        // shift as the body moves.
        in.lookPos = Position() + Vector3(std::sin(a), 0, std::cos(a)) * 100;
        Move(in);
        EXPECT_NEAR(controller->GetTurnAmount(), c.turn, 1e-3f) << c.degrees;
    }
}

TEST_F(ControllerTest, TheBodyTurnsTowardTheMoveDirection) {
    const Vector3 right(1, 0, 0);
    Move(Stick(right), 75);
    // A dot product of 0.95 leaves the heading within about 18 degrees of the stick.
    EXPECT_GT(Vector3::Dot(player->GetTransform()->Forward(), right), 0.95f);
}

TEST_F(ControllerTest, CrouchingShrinksTheCapsuleAndStandingGrowsItBackAtFourUnitsASecond) {
    const float h = controller->OriginalHeight();
    ASSERT_NEAR(h, 1.8f, 1e-4f);
    In in = Stick(Vector3::Zero());
    in.crouch = true;
    Move(in, 50);
    EXPECT_NEAR(capsule->Height(), h * 0.6f, 1e-4f);
    // A centre at half the height keeps the capsule's foot at the body's origin: 1.08 tall,
    // centred at 0.54.
    EXPECT_NEAR(capsule->Center().y, h * 0.6f * 0.5f, 1e-4f);
    Move(in, 20);
    EXPECT_NEAR(capsule->Height(), h * 0.6f, 1e-4f) << "stays crouched while the crouch lasts";
    in.crouch = false;
    Move(in, 5);  // 0.1 s at 4 units per second
    // 1.08 + 0.4 = 1.48 after five steps. The remaining 0.32 needs only four more, so the 50 steps
    // that follow also show that growth stops at the original height.
    EXPECT_NEAR(capsule->Height(), h * 0.6f + 0.4f, 1e-3f);
    Move(in, 50);
    EXPECT_NEAR(capsule->Height(), h, 1e-4f);
}

TEST_F(ControllerTest, IsMovingNeedsMoreThanATenthForward) {
    const struct {
        float forward;
        bool moving;
    } cases[] = {{0.1f, false}, {0.11f, true}, {-0.1f, false}, {-0.11f, true}, {0, false}};
    for (const auto& c : cases) {
        player->GetTransform()->SetRotation(Quaternion::Identity());
        body->SetRotation(Quaternion::Identity());
        // The negative rows would turn the body round, and with it the frame the forward amount is
        // measured in, so turning is switched off.
        controller->advancedSettings.stationaryTurnSpeed = controller->advancedSettings.movingTurnSpeed = 0;
        // Sprinting keeps the stick unscaled; at 0.8 the 0.11 row would fall to 0.088 and no
        // longer count as moving.
        Move(Stick({0, 0, c.forward}, true));
        EXPECT_EQ(animator->GetBool("IsMoving"), c.moving) << c.forward;
    }
}

TEST_F(ControllerTest, TheAnimatorHearsTheAttackAndTheSprint) {
    DunorGame::Character::CharacterController::AttackState attack;
    attack.Clear();
    attack.RangedAttackState = DunorGame::Character::CharacterController::RangedAttackState::Recharge;
    attack.RangedWeaponType = DunorGame::Weapon::RangedWeaponType::Shotgun;
    attack.Aim = true;
    In in = Stick({0, 0, 1}, true);
    in.AttackState = &attack;
    Move(in);
    EXPECT_TRUE(animator->GetBool("Strafe"));
    EXPECT_TRUE(animator->GetBool("RangedWeaponRecharge"));
    EXPECT_FALSE(animator->GetBool("RangedWeaponShoot"));
    // The animator receives the weapon type as a plain number, so a change to Shotgun's value
    // would show up here.
    EXPECT_EQ(animator->GetInteger("RangedWeaponType"), 2);
    EXPECT_TRUE(animator->GetBool("Sprint"));
    EXPECT_TRUE(animator->GetBool("OnGround"));
}

// A blow hides the crosshair; it comes back on the step after the blow has been let go, the step that
// first lets go only ends the blow in the animator.
TEST_F(ControllerTest, ABlowHidesTheCrosshairUntilTheStepAfterItIsLetGo) {
    using DunorGame::Character::CharacterController::MeleeAttackState;
    auto* targeting =
        engine::GameObject::Create("Targeting")->AddComponent<DunorGame::Character::TargetManager>();
    DunorGame::Character::CharacterController::AttackState attack;
    attack.Clear();
    In in = Stick(Vector3::Zero());
    in.AttackState = &attack;
    struct Step {
        MeleeAttackState melee;
        // The two flags differ in the fourth row alone, the step that lets go. Idle still counts
        // as part of the blow; None is what ends it.
        bool doMelee, hidden;
    } steps[] = {{MeleeAttackState::None, false, false},
                 {static_cast<MeleeAttackState>(3), true, true},
                 {MeleeAttackState::Idle, true, true},
                 {MeleeAttackState::None, false, true},
                 {MeleeAttackState::None, false, false}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        attack.MeleeAttackState = steps[i].melee;
        Move(in);
        EXPECT_EQ(animator->GetBool("DoMelee"), steps[i].doMelee) << "step " << i;
        EXPECT_EQ(targeting->HideCrosshair, steps[i].hidden) << "step " << i;
    }
    EXPECT_EQ(animator->GetInteger("Melee"), -1) << "the last blow's value stays until the next";
}

struct GaitCase {
    const char* name;
    float stick;
    bool sprint;
    float speed;  // m/s of the clip that plays alone at that "Forward"
};

TEST_F(ControllerTest, RootMotionCarriesTheBodyAtTheClipsSpeedOnFlatGround) {
    // With the 0.8 scaling the rows give a "Forward" of 0.4, 0.8 and 1.
    const GaitCase cases[] = {
        {"walk", 0.5f, false, 1.5f},
        {"run", 1, false, 4.0f},
        {"sprint", 1, true, 6.5f},
    };
    for (const GaitCase& c : cases) {
        const In in = Stick({0, 0, c.stick}, c.sprint);
        Move(in, 60);  // up to speed, facing the way
        const Vector3 from = Position();
        // Over exactly one second the distance in metres can be compared directly with the clip's
        // speed.
        Move(in, 50);  // one second
        const Vector3 moved = Position() - from;
        EXPECT_NEAR(moved.z, c.speed, c.speed * 0.08f) << c.name;
        EXPECT_NEAR(moved.y, 0, 0.02f) << c.name;
        EXPECT_TRUE(controller->AnimOnGround) << c.name;
        // Brings the body to rest, so that the next gait does not start with this one's speed.
        Move(Stick(Vector3::Zero()), 40);
    }
}

TEST_F(ControllerTest, RootMotionClimbsASlopeAtTheClipsGroundSpeed) {
    // A ramp of 10 degrees rising along +z in front of the body.
    const float slope = 10 * engine::Mathf::Deg2Rad;
    // The height is chosen so that the lower edge of the ramp's top face meets the floor at y = 0,
    // at about z = 2.2, leaving no ledge to climb.
    Box("Ramp", {0, 20 * std::sin(slope) - 0.5f * std::cos(slope), 22}, {10, 1, 40},
        Quaternion::Euler(-10, 0, 0));
    const In run = Stick({0, 0, 1});
    Move(run, 100);
    const Vector3 from = Position();
    Move(run, 50);
    const Vector3 moved = Position() - from;
    // A height of 0.3 m is reached about 1.7 m past the foot of the ramp, so the measured second
    // lies wholly on the slope.
    ASSERT_GT(from.y, 0.3f) << "on the ramp";
    EXPECT_NEAR(moved.z, 4.0f, 0.4f);
    // Covering 4 m along z at 10 degrees means rising about 4 * 0.176 = 0.71 m.
    EXPECT_NEAR(moved.y, moved.z * std::tan(slope), 0.15f) << "follows the ramp";
    EXPECT_TRUE(controller->AnimOnGround);
}

}  // namespace
}  // namespace motion_test
