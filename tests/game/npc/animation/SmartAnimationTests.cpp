// The combat NPC's body: turning towards the look point, the ground check and its cut-off, friction and
// air control, the animator parameters, the robot's smash or punch, the smash blast and the seat.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Asset.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "game/vehicles/VehicleType.h"
#include "game/weapons/explosions/Explosion.h"
#include "tests/game/npc/weapons/CombatBodyFixture.h"

namespace combat_body_test {
namespace {

using DunorGame::Character::Faction;
using DunorGame::Character::HitEntity;
using DunorGame::Character::CharacterController::AttackState;
using DunorGame::Character::CharacterController::RangedAttackState;
using DunorGame::Weapon::RangedWeaponType;
using engine::Mathf;
using engine::Vector3;
using Input = SmartHumanoidAnimationController::Input;

// Feeds hand-made Input records to a combat NPC's body controller and reads the results back from
// its rigidbody, its collider's material and its animator. BodyTest builds one NPC on a slab;
// PlaceAt then resets pose and velocity between cases, and Move is the step under test. Tick runs
// only where a test needs a whole frame. The graph below has one state without motion, so its
// parameters matter mainly as places where written values can be read back.
const char* kBodyController = R"({
  "parameters": [
    {"name": "Forward", "type": "Float"}, {"name": "Turn", "type": "Float"},
    {"name": "OnGround", "type": "Bool", "default": true}, {"name": "Strafe", "type": "Bool"},
    {"name": "StrafeDir", "type": "Float"}, {"name": "IsMoving", "type": "Bool"},
    {"name": "DoMelee", "type": "Bool"}, {"name": "Melee", "type": "Int", "default": -2},
    {"name": "MeleeWeaponType", "type": "Int"}, {"name": "RangedWeaponType", "type": "Int", "default": -1},
    {"name": "RangedWeaponShoot", "type": "Bool"}, {"name": "RangedWeaponRecharge", "type": "Bool"},
    {"name": "ForceGet", "type": "Bool"}, {"name": "DeadInCar", "type": "Bool"},
    {"name": "VehicleType", "type": "Int", "default": -1}, {"name": "StartInCar", "type": "Trigger"},
    {"name": "DoSmash", "type": "Bool"}, {"name": "Walk", "type": "Bool"},
    {"name": "ShootSpeed", "type": "Float", "default": 1}],
  "layers": [{"states": [{"name": "Idle"}]}]
})";

// A combat NPC standing on a slab at the origin, facing +z, its brain started; one frame of 0.02 s
// has run, so that the frame time is set.
class BodyTest : public CombatBodyTest {
  protected:
    // The mask and the two friction materials go onto the template's controller before the NPC is
    // made from it. The running controller is a different object, which is why body is looked up
    // again through BodyOf once the NPC exists.
    void SetUp() override {
        CombatBodyTest::SetUp();
        std::string error;
        graph = engine::AnimatorController::Parse(kBodyController, "test/npc-body.json", error);
        ASSERT_NE(graph, nullptr) << error;
        engine::Assets::Put("test/npc-body.json", typeid(engine::AnimatorController), graph);
        zero = new engine::PhysicMaterial("Zero");
        high = new engine::PhysicMaterial("High");
        auto* settings = brain->GetComponent<SmartHumanoidAnimationController>();
        settings->GroundLayerMask = engine::LayerMask(1u << sensing_test::kTerrain);
        settings->ZeroFrictionMaterial = zero;
        settings->HighFrictionMaterial = high;
        floor = Ground("Floor", 0, 20);
        prefab = Fighter(PistolAndKnife());
        auto* capsule = prefab->GetComponent<engine::CapsuleCollider>();
        // A centre at 0.9 with a height of 1.8 makes the capsule span y 0 to 1.8. The NPC's origin
        // is therefore at its feet, and the heights given to PlaceAt are heights of the feet.
        capsule->SetCenter({0, 0.9f, 0});
        capsule->SetHeight(1.8f);
        capsule->SetRadius(0.3f);
        npc = Fight(prefab);
        npc->NPCAnimator->SetRuntimeAnimatorController(graph);
        body = BodyOf(npc);
        rb = npc->NPCRigidbody.Get();
        Tick();
        PlaceAt({0, 0, 0});
    }
    // Writes the pose to both the transform and the rigidbody, so that code reading either one
    // sees the new place without waiting for a physics step. The velocity defaults to zero, which
    // also wipes out whatever the previous case left behind.
    void PlaceAt(Vector3 at, Vector3 velocity = {}) {
        npc->GetTransform()->SetPositionAndRotation(at, engine::Quaternion::Identity());
        rb->SetPosition(at);
        rb->SetRotation(engine::Quaternion::Identity());
        rb->SetVelocity(velocity);
    }
    // Standing still facing +z and looking at a point `degrees` to the right (negative: left).
    static Input LookingAt(float degrees) {
        // Sine goes to x and cosine to z, so 0 degrees is +z and 90 degrees is +x, matching a body
        // that faces +z after PlaceAt.
        const float r = degrees * Mathf::Deg2Rad;
        const Vector3 dir(std::sin(r), 0, std::cos(r));
        Input in;
        in.CamMove = dir * 0.01f;  // the brain's turn on the spot
        in.LookPos = dir * 10 + Vector3::Up() * 1.4f;
        return in;
    }
    float Yaw() const {
        float y = npc->GetTransform()->EulerAngles().y;
        // Euler angles come back as 0 to 360; folding them gives a signed turn, for example 350
        // becomes -10.
        return y > 180 ? y - 360 : y;
    }
    engine::Animator* Anim() const { return npc->NPCAnimator.Get(); }

    engine::AnimatorController* graph = nullptr;
    engine::PhysicMaterial* zero = nullptr;
    engine::PhysicMaterial* high = nullptr;
    engine::GameObject* floor = nullptr;
    engine::GameObject* prefab = nullptr;
    HumanoidNPC* npc = nullptr;
    SmartHumanoidAnimationController* body = nullptr;
    engine::Rigidbody* rb = nullptr;
};

TEST_F(BodyTest, AStandingNpcAddsTheLookAngleToItsTurnOnlyPastTheThreshold) {
    const float dt = engine::Time::DeltaTime();
    // The expected yaw below is a product with the frame time, so a zero here would let a body
    // that never turns pass.
    ASSERT_GT(dt, 0);
    struct Case {
        float degrees;
        float turn;  // heading in radians, plus the angle in degrees past 100
    };
    // For 120 degrees the heading is 2.094 radians, so the expected turn is 2.094 + 120 + 0.002 =
    // 122.096. For -120 the 0.002 is still added, which gives -122.092. The tolerance of 0.001 is
    // smaller than that offset, so leaving it out or flipping its sign would fail.
    const Case cases[] = {
        {90, 90 * Mathf::Deg2Rad},
        {99, 99 * Mathf::Deg2Rad},
        {120, 120 * Mathf::Deg2Rad + 120 + 0.002f},
        {-120, -120 * Mathf::Deg2Rad - 120 + 0.002f},
        {170, 170 * Mathf::Deg2Rad + 170 + 0.002f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // Move turns the body, so each case has to start again from yaw 0 or the angles would add
        // up.
        PlaceAt({});
        body->Move(LookingAt(c.degrees));
        EXPECT_NEAR(body->TurnAmount(), c.turn, 1e-3f);
        // Forward is the part of the 0.01 long move that lies along the facing direction; at 120
        // degrees it is -0.005.
        EXPECT_NEAR(body->ForwardAmount(), 0.01f * std::cos(c.degrees * Mathf::Deg2Rad), 1e-5f);
        // At 90 degrees and a frame of 0.02 s the yaw is 0.02 x 1.571 x 180, about 5.7 degrees. At
        // 120 degrees the same product is about 440, more than a full circle, which Yaw could not
        // report as such.
        if (std::fabs(c.degrees) < 100) {
            // Turned on the spot at the standing rate: frame time x turn x 180 degrees.
            EXPECT_NEAR(Yaw(), dt * c.turn * 180, 1e-2f);
        }
    }
    // Walking away from the look point: no turn is added, however far behind the point lies.
    PlaceAt({});
    Input walking = LookingAt(150);
    // The move points straight along the facing direction, so its own heading is 0 and anything
    // left in TurnAmount would have to come from the look point at 150 degrees.
    walking.CamMove = Vector3(0, 0, 1);
    body->Move(walking);
    EXPECT_NEAR(body->TurnAmount(), 0, 1e-5f);
    EXPECT_NEAR(Yaw(), 0, 1e-3f);
}

TEST_F(BodyTest, AimingTakesForwardAndStrafeFromTheStrafeInputAndLeavesTheTurnParameter) {
    Input in;
    in.CamMove = Vector3(1, 0, 0) * 0.01f;
    // The 0.3 in y is expected back as forward and the -0.5 as strafe. CamMove points to the right
    // and would give a forward of about 0, so the two sources cannot be confused.
    in.InputMove = Vector3(-0.5f, 0.3f, -0.5f);
    in.LookPos = Vector3(5, 1.4f, 0);
    in.AttackState.Aim = true;
    // A marker value: it survives Move only if the Turn parameter is not written at all.
    Anim()->SetFloat("Turn", 0.7f);
    body->Move(in);
    EXPECT_FLOAT_EQ(body->ForwardAmount(), 0.3f);
    EXPECT_FLOAT_EQ(body->StrafeAmount(), -0.5f);
    EXPECT_TRUE(Anim()->GetBool("Strafe"));
    EXPECT_FLOAT_EQ(Anim()->GetFloat("StrafeDir"), -0.5f);
    EXPECT_TRUE(Anim()->GetBool("IsMoving"));
    EXPECT_FLOAT_EQ(Anim()->GetFloat("Turn"), 0.7f) << "not written while aiming";
}

TEST_F(BodyTest, TheGroundCheckRunsBelowAnUpwardSpeedOf2Point5AndOtherwiseKeepsTheLastState) {
    struct Case {
        const char* what;
        bool groundedBefore;
        float height;  // of the feet above the slab
        float upward;
        bool grounded;
    };
    // In the first three rows the ray decides: feet at 0 and 0.35 m still find the slab, at 0.5 m
    // they do not. In the last three the upward speed is 2.5 or more, so the ray is skipped and
    // the earlier state stands, even where it disagrees with the position: 3 m up still counts as
    // grounded, and feet on the slab still count as airborne.
    const Case cases[] = {
        {"standing, rising slowly", false, 0, 0.6f, true},
        {"just above, falling", false, 0.35f, -1, true},
        {"out of the ray's reach", true, 0.5f, -1, false},
        {"rising fast off the ground, was down", true, 3, 2.5f, true},
        {"rising fast on the ground, was up", false, 0, 2.5f, false},
        {"rising faster still, was up", false, 0, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceAt({0, 0, 0});
        body->Move(Input{});  // settle the state before
        // The Move at height 0 always leaves the body grounded, so an airborne start needs a
        // second Move from 5 m, far out of the ray's reach.
        if (!c.groundedBefore) {
            PlaceAt({0, 5, 0});
            body->Move(Input{});
        }
        ASSERT_EQ(body->OnGround(), c.groundedBefore);
        PlaceAt({0, c.height, 0}, {0, c.upward, 0});
        body->Move(Input{});
        EXPECT_EQ(body->OnGround(), c.grounded);
        EXPECT_EQ(Anim()->GetBool("OnGround"), c.grounded);
        // Gravity is compared just for the rows in which the ground check runs; the fast-rising
        // rows pin only the state, its animator parameter and root motion.
        if (c.upward < 2.5f) {
            EXPECT_EQ(rb->UseGravity(), !c.grounded) << "gravity off only on the ground";
        }
        EXPECT_EQ(Anim()->applyRootMotion, c.grounded);
    }
}

TEST_F(BodyTest, ATriggerUnderTheFeetIsNoGroundAndALandingReportsItsSpeed) {
    // Off the floor, over a trigger pad only.
    engine::GameObject* pad = Ground("Pad", 0, 2, {50, 0, 0});
    // The floor is 20 m wide around the origin and ends at x = 10, so at x = 50 this pad is the
    // only thing the ray could hit.
    pad->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    Tick();
    PlaceAt({50, 0, 0}, {0, -1, 0});
    body->Move(Input{});
    EXPECT_FALSE(body->OnGround());

    std::vector<float> impacts;
    body->OnFallImpactCallback = [&](float speed) { impacts.push_back(speed); };
    // The Move over the pad left the body airborne, and that is what turns this one into a
    // landing. At 0.2 m the slab is within the ray's reach.
    PlaceAt({0, 0.2f, 0}, {0, -4, 0});
    body->Move(Input{});
    EXPECT_TRUE(body->OnGround());
    // The callback gets the fall speed as a positive number: a vertical velocity of -4 is reported
    // as 4.
    EXPECT_EQ(impacts, std::vector<float>{4});
    EXPECT_FLOAT_EQ(rb->Velocity().y, 0) << "the landing stops the fall";
    body->Move(Input{});
    EXPECT_EQ(impacts.size(), 1u) << "only the landing itself";
}

TEST_F(BodyTest, FrictionHoldsAStandingBodyAndLetsAMovingOrFlyingOneSlide) {
    struct Case {
        const char* what;
        float height;
        Vector3 move;
        engine::PhysicMaterial* material;
    };
    // High friction needs both conditions at once, ground under the feet and no move. Either a
    // move or being airborne is enough for the zero material.
    const Case cases[] = {
        {"standing", 0, {}, high},
        {"walking", 0, {0, 0, 0.5f}, zero},
        {"in the air", 5, {}, zero},
        {"in the air, steering", 5, {1, 0, 0}, zero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceAt({0, c.height, 0});
        Input in;
        in.CamMove = c.move;
        in.LookPos = Vector3(0, 1.4f, 10);
        body->Move(in);
        EXPECT_EQ(npc->GetComponent<engine::Collider>()->SharedMaterial(), c.material);
    }
}

TEST_F(BodyTest, OnTheGroundAStandingBodyStopsAndInTheAirItSteersTowardsTheMoveAtAirSpeed) {
    const float dt = engine::Time::DeltaTime();
    // The upward 0.5 is below the 2.5 limit, so the ground check still runs and the body counts as
    // standing; otherwise it would not be stopped.
    PlaceAt({0, 0, 0}, {2, 0.5f, -1});
    body->Move(Input{});
    EXPECT_LT(rb->Velocity().Magnitude(), 1e-5f);

    PlaceAt({0, 5, 0}, {0, -1, 0});
    Input in;
    in.CamMove = Vector3(1, 0, 0.5f);
    body->Move(in);
    // The flat velocity goes from 0 towards the move times 6 by a share of twice the frame time.
    // With 0.02 s the share is 0.04, so x becomes 1 x 6 x 0.04 = 0.24 and z becomes 0.5 x 6 x 0.04
    // = 0.12.
    const float share = 2 * dt;
    EXPECT_NEAR(rb->Velocity().x, 6 * share, 1e-4f);
    EXPECT_NEAR(rb->Velocity().z, 3 * share, 1e-4f);
    EXPECT_NEAR(rb->Velocity().y, -1, 1e-4f) << "the fall goes on";
    EXPECT_TRUE(rb->UseGravity());
}

TEST_F(BodyTest, TheAttackRecordReachesTheAnimatorAndANoneSwingLeavesTheBlowAlone) {
    Input in;
    in.LookPos = Vector3(0, 1.4f, 10);
    in.AttackState.MeleeAttackState = SwingState::StabRight2;
    in.AttackState.MeleeWeaponType = MeleeWeapon::MeleeWeaponType::Knife;
    body->Move(in);
    EXPECT_TRUE(Anim()->GetBool("DoMelee"));
    // The animator receives the enums' numeric values, 21 for StabRight2 and 1 for Knife, so
    // renumbering either enum changes what the graph sees.
    EXPECT_EQ(Anim()->GetInteger("Melee"), 21);
    EXPECT_EQ(Anim()->GetInteger("MeleeWeaponType"), 1);
    // The record names no ranged weapon, which reaches the animator as -1; 0 would mean a pistol,
    // as the loop below shows.
    EXPECT_EQ(Anim()->GetInteger("RangedWeaponType"), -1);
    EXPECT_FALSE(Anim()->GetBool("DoSmash")) << "only robots smash";

    Input gun;
    gun.LookPos = in.LookPos;
    gun.AttackState.RangedWeaponType = RangedWeaponType::Pistol;
    // The order matters: shooting comes first and idling last, so each flag has to be set once and
    // then cleared again by a later record.
    for (RangedAttackState s :
         {RangedAttackState::Shoot, RangedAttackState::Recharge, RangedAttackState::Idle}) {
        gun.AttackState.RangedAttackState = s;
        body->Move(gun);
        EXPECT_EQ(Anim()->GetInteger("RangedWeaponType"), 0);
        EXPECT_EQ(Anim()->GetBool("RangedWeaponShoot"), s == RangedAttackState::Shoot);
        EXPECT_EQ(Anim()->GetBool("RangedWeaponRecharge"), s == RangedAttackState::Recharge);
        EXPECT_TRUE(Anim()->GetBool("DoMelee")) << "a record without a swing leaves the blow as it was";
        EXPECT_EQ(Anim()->GetInteger("Melee"), 21);
    }
    EXPECT_FALSE(Anim()->GetBool("IsMoving"));
}

TEST_F(BodyTest, ARobotSmashesUnlessAPlayerOrRobotStandsInItsForwardRay) {
    engine::GameObject* blast = Template("Blast");
    blast->AddComponent<DunorGame::Effects::Explosion>();
    struct Case {
        const char* what;
        const char* tag;  // of the thing ahead; "" untagged, nullptr nothing
        float ahead;      // metres
        bool nearerWall;  // an untagged wall before it
        bool smashes;
    };
    // Distances are to the box centres, and each box is 0.4 m deep. The robot at 4.5 starts at 4.3
    // and is seen, while the player at 6 starts at 5.8 and is missed, so the ray ends between the
    // two. The wall stands at 4 - 1.5 = 2.5 and hides the player behind it: the nearest hit alone
    // decides.
    const Case cases[] = {
        {"nothing ahead", nullptr, 0, false, true},
        {"a player ahead", "Player", 3, false, false},
        {"a robot ahead", "Robot", 4.5f, false, false},
        {"a player past the ray's end", "Player", 6, false, true},
        {"a wall before the player", "Player", 4, true, true},
        {"something untagged", "", 2, false, true},
    };
    npc->GetGameObject()->SetTag("Robot");
    body->SmashPrefab = blast;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<engine::GameObject*> placed;
        // The boxes span y 2.5 to 3.5, above the 1.8 m capsule, so the forward ray has to pass
        // through that band to find them.
        auto box = [&](const char* tag, float z) {
            engine::GameObject* go = GameObject("Ahead");
            if (tag && *tag) go->SetTag(tag);
            go->GetTransform()->SetPosition({0, 3, z});
            go->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 0.4f});
            placed.push_back(go);
        };
        if (c.tag) box(c.tag, c.ahead);
        if (c.nearerWall) box("", c.ahead - 1.5f);
        PlaceAt({});
        // Set beforehand so that a punching robot is seen to clear the flag, not merely to leave
        // it off.
        Anim()->SetBool("DoSmash", true);
        Input in;
        in.LookPos = Vector3(0, 1.4f, 10);
        in.AttackState.MeleeAttackState = SwingState::PunchRight1;
        body->Move(in);
        // Despite its name, HasRobotInFront is also true for a player. It is the exact opposite of
        // smashing here: blocked means a punch, clear means a smash.
        EXPECT_EQ(body->HasRobotInFront(), !c.smashes);
        EXPECT_EQ(Anim()->GetBool("DoSmash"), c.smashes);
        EXPECT_EQ(Anim()->GetBool("DoMelee"), !c.smashes);
        if (!c.smashes) {
            EXPECT_EQ(Anim()->GetInteger("Melee"), static_cast<int>(SwingState::PunchRight1));
        }
        // Without a swing the smash flag is still cleared for a robot.
        body->Move(Input{});
        EXPECT_FALSE(Anim()->GetBool("DoSmash"));
        // No frame runs inside the loop, so the boxes must go at once; with a queued destruction
        // the next case's ray could still hit them.
        for (engine::GameObject* go : placed) engine::DestroyImmediate(go);
    }
    // A robot without a smash template always punches.
    body->SmashPrefab = nullptr;
    Input in;
    in.AttackState.MeleeAttackState = SwingState::PunchRight1;
    body->Move(in);
    EXPECT_TRUE(Anim()->GetBool("DoMelee"));
    EXPECT_FALSE(Anim()->GetBool("DoSmash"));
}

TEST_F(BodyTest, TheSmashClipsEventBlastsAheadOnBehalfOfTheNpcAndSparesItOnlyUnderTheBrain) {
    engine::GameObject* blast = Template("Blast");
    auto* settings = blast->AddComponent<DunorGame::Effects::Explosion>();
    // The blast goes off one metre ahead, so the NPC at 0 and the victim at z = 2 are both about a
    // metre away and well within 3. The NPC's unchanged health therefore comes from being spared,
    // not from distance.
    settings->ExplosionRange = 3;
    settings->MaxDamage = 50;
    body->SmashPrefab = blast;
    HitEntity* victim = Entity("Victim", Faction::Gang, {0, 0.5f, 2});
    victim->GetGameObject()->AddComponent<engine::BoxCollider>();
    // Far more health than the blast's 50 damage, so the victim outlives it and its health can be
    // compared again after the second call.
    victim->Health.Max = victim->Health.Current = 1000;
    HitEntity* status = npc->StatusNpc.Get();
    status->Health.Max = status->Health.Current = 1000;
    // The clip's event arrives on the model, not on the controller. This component passes it on to
    // whichever controller is running, so the same call does nothing after the switch to the
    // simple one.
    auto* relay = npc->RootModel->GetComponent<DunorGame::Enemy::NPCRootMotion>();

    relay->Smash();  // the clip's event on the model
    EXPECT_LT(victim->Health.Current, 1000) << "the blast one metre ahead reaches it";
    EXPECT_EQ(victim->LastHitOwner.Get(), status) << "on behalf of the NPC";
    EXPECT_FLOAT_EQ(status->Health.Current, 1000) << "the NPC spares itself";

    npc->ChangeController(Type::Simple);
    const float after = victim->Health.Current;
    relay->Smash();
    EXPECT_FLOAT_EQ(victim->Health.Current, after) << "a quiet NPC has no smash";
}

TEST_F(BodyTest, OnTheGroundTheModelsRootMotionSetsTheBodysFlatVelocityScaledAndInTheAirLeavesIt) {
    // A looping walk whose root moves forward at 2 m/s, in place of the empty state.
    auto* clip = new engine::AnimationClip();
    clip->SetName("test/npc-walk-clip");
    clip->length = 1;
    clip->wrapMode = engine::WrapMode::Loop;
    // The root goes from z = 0 to z = 2 over a clip of one second, hence 2 m/s.
    clip->rootPositionKeys = {{0, Vector3::Zero()}, {1, Vector3(0, 0, 2)}};
    clip->Finish();
    // Stored under the same name that the state's motion gives below, and before the graph that
    // refers to it is parsed.
    engine::Assets::Put("test/npc-walk-clip", typeid(engine::AnimationClip), clip);
    std::string json = kBodyController;
    // Swaps the state inside the JSON text. The searched text must match kBodyController character
    // for character: if it is not found, find returns npos and replace throws std::out_of_range.
    json.replace(json.find(R"({"name": "Idle"})"), std::string(R"({"name": "Idle"})").size(),
                 R"({"name": "Walk", "motion": "test/npc-walk-clip"})");
    std::string error;
    engine::AnimatorController* walk = engine::AnimatorController::Parse(json, "test/npc-walk.json", error);
    ASSERT_NE(walk, nullptr) << error;
    engine::Assets::Put("test/npc-walk.json", typeid(engine::AnimatorController), walk);
    Anim()->SetRuntimeAnimatorController(walk);
    body->MoveSpeedMultiplier = 1.5f;

    Input in;
    in.CamMove = Vector3(0, 0, 0.5f);
    in.LookPos = Vector3(0, 1.4f, 10);
    // Move settles the ground state, and the Tick after it runs the animator and physics, through
    // which the root motion becomes velocity. A few rounds let the speed settle at 2 x 1.5 = 3.
    for (int i = 0; i < 5; ++i) {
        body->Move(in);
        Tick();
    }
    EXPECT_TRUE(body->OnGround());
    EXPECT_NEAR(rb->Velocity().z, 3, 0.05f) << "2 m/s of the clip, times the multiplier";
    EXPECT_NEAR(rb->Velocity().x, 0, 1e-3f);
    EXPECT_NEAR(rb->Velocity().y, 0, 0.05f);

    // Knocked off the ground and falling: the root motion no longer sets the velocity.
    PlaceAt({0, 4, 0}, {1, -1, 0});
    // One step of air steering with a share of 0.04 takes x from 1 to about 0.96 and z from 0 to
    // about 3 x 0.04 = 0.12. Root motion would instead have set x to 0 and z to 3, and the two
    // bounds below tell these apart.
    body->Move(in);
    Tick();
    EXPECT_FALSE(body->OnGround());
    EXPECT_GT(rb->Velocity().x, 0.5f) << "the flight keeps its own speed";
    EXPECT_LT(rb->Velocity().z, 1) << "no walk speed in the air";
}

TEST_F(BodyTest, TheModelsLookAtPassAimsTheHeadAtTheLookPointOrTheLookTarget) {
    auto* relay = npc->RootModel->GetComponent<DunorGame::Enemy::NPCRootMotion>();
    body->LookAtWeights.weight = 0.8f;
    Input in;
    in.LookPos = Vector3(3, 1.4f, 7);
    body->Move(in);
    // Called by hand in place of the animator's own pass. Move has to come first, since it is what
    // hands the look point to the controller.
    relay->OnAnimatorIK(0);
    EXPECT_FLOAT_EQ(Anim()->GetLookAtWeight(), 0.8f);
    EXPECT_LT(Vector3::Distance(Anim()->GetLookAtPosition(), in.LookPos), 1e-5f);

    engine::GameObject* mark = GameObject("Mark");
    mark->GetTransform()->SetPosition({-4, 2, 5});
    // No Move follows, so the target must be read during the look-at pass itself, where it takes
    // precedence over the stored look point.
    body->LookTarget = mark->GetTransform();
    relay->OnAnimatorIK(0);
    EXPECT_LT(Vector3::Distance(Anim()->GetLookAtPosition(), {-4, 2, 5}), 1e-5f) << "the target wins";

    // The quiet controller drives no look-at: the last one stays.
    body->LookTarget = nullptr;
    npc->ChangeController(Type::Simple);
    // Differs from the 0.8 set above, so a controller that still drove the look-at would overwrite
    // it visibly.
    Anim()->SetLookAtWeight(0.1f);
    relay->OnAnimatorIK(0);
    EXPECT_FLOAT_EQ(Anim()->GetLookAtWeight(), 0.1f);
}

TEST_F(BodyTest, ASeatedDriverStartsInItsSeatAndEndingTheBrainHandsTheBodyBack) {
    body->StartInCar(DunorGame::Vehicle::VehicleType::Motorbike, true, true);
    // The vehicle type is also passed as its enum number, 2 for a motorbike.
    EXPECT_EQ(Anim()->GetInteger("VehicleType"), 2);
    EXPECT_TRUE(Anim()->GetBool("ForceGet"));
    EXPECT_TRUE(Anim()->GetBool("DeadInCar"));
    // StartInCar is a trigger, read here like a bool. It is still set because no frame has run
    // since, so no transition could have consumed it.
    EXPECT_TRUE(Anim()->GetBool("StartInCar"));

    // Brings the body into the state that has to be undone: standing on the slab turns gravity off
    // and puts a friction material on the collider. Without this, the checks after the switch
    // could pass with nothing having been restored.
    body->Move(Input{});
    ASSERT_FALSE(rb->UseGravity());
    ASSERT_NE(npc->GetComponent<engine::Collider>()->SharedMaterial(), nullptr);
    // Switching to the simple controller ends the brain, which must return gravity, root motion
    // and an empty material slot to the NPC for its next controller.
    npc->ChangeController(Type::Simple);
    EXPECT_TRUE(rb->UseGravity());
    EXPECT_TRUE(Anim()->applyRootMotion);
    EXPECT_EQ(npc->GetComponent<engine::Collider>()->SharedMaterial(), nullptr);
    EXPECT_FALSE(body->IsInited());
    body->Move(Input{});  // ended: nothing to drive
}

}  // namespace
}  // namespace combat_body_test
