/*
 * Turns one movement record per frame into rotation, ground contact, friction, velocity and
 * animator parameters. Move copies the rigid body's velocity into a member, lets its steps read
 * and change that copy in a fixed order, and writes it back last. On the ground BodyAnimatorMove
 * then replaces the horizontal velocity with the clip's root motion; in the air the velocity set
 * by Move carries the body. Init must come first, because the references it fills are what Move,
 * Smash and the two animator callbacks test before they act, and DeInit empties them again.
 */
#include "game/npc/animation/SmartHumanoidAnimationController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/damage/HitEntity.h"
#include "game/characters/targeting/TargetManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/base/BaseNPC.h"
#include "game/vehicles/VehicleType.h"
#include "game/weapons/explosions/Explosion.h"

namespace DunorGame::Enemy {

using Character::CharacterController::MeleeAttackState;
using Character::CharacterController::RangedAttackState;
using engine::Mathf;
using engine::Vector3;

namespace {
// The ground ray starts 0.1 above the body's position and is 0.5 long, so it finds ground down to
// 0.4 below that position.
constexpr float kGroundRayLift = 0.1f;
constexpr float kGroundRayLength = 0.5f;
constexpr float kStepAheadRayLength = 0.4f;
constexpr float kRobotEyeHeight = 3;
constexpr float kRobotRayLength = 5;
constexpr float kDampTime = 0.1f;
// Below this the body stands still.
constexpr float kMovingForward = 0.1f;
// Only a standing body turns towards its look point.
constexpr float kStandingForward = 0.01f;

// The animator's parameter ids; names hash the same in every run.
struct ParameterIds {
    // Hashed once when kIds is built, so UpdateAnimator passes ready ids; only DoSmash goes by its
    // name.
    int forward = Id("Forward"), turn = Id("Turn"), onGround = Id("OnGround"), strafe = Id("Strafe"),
        strafeDir = Id("StrafeDir"), isMoving = Id("IsMoving"), doMelee = Id("DoMelee"), melee = Id("Melee"),
        meleeWeaponType = Id("MeleeWeaponType"), rangedWeaponType = Id("RangedWeaponType"),
        rangedWeaponShoot = Id("RangedWeaponShoot"), rangedWeaponRecharge = Id("RangedWeaponRecharge"),
        forceGet = Id("ForceGet"), deadInCar = Id("DeadInCar"), vehicleType = Id("VehicleType"),
        startInCar = Id("StartInCar");

    static int Id(const char* name) { return engine::Animator::StringToHash(name); }
};
const ParameterIds kIds;

// Compares the tag of the object that carries the collider and does not search its parents; a null
// collider gives false.
bool IsRobotOrPlayer(const engine::Collider* c) {
    const engine::GameObject* go = c ? c->GetGameObject() : nullptr;
    return go && (go->CompareTag("Player") || go->CompareTag("Robot"));
}
}  // namespace

// Strictly less, as std::sort requires of its comparer.
bool SmartHumanoidAnimationController::RayHitComparer::operator()(const engine::RaycastHit& a,
                                                                  const engine::RaycastHit& b) const {
    return a.distance < b.distance;
}

// Takes the NPC's parts and resets the motion state; a null NPC changes nothing, so the controller
// stays as it was.
void SmartHumanoidAnimationController::Init(BaseNPC* controlledNPC) {
    if (!controlledNPC) return;
    controlledAnimator = controlledNPC->NPCAnimator.Get();
    rbody = controlledNPC->NPCRigidbody.Get();
    engine::GameObject* model = controlledNPC->RootModel.Get();
    engine::Collider* collider = model ? model->GetComponent<engine::Collider>() : nullptr;
    // Our NPC templates keep the body's capsule on the root next to the rigid body.
    if (!collider) collider = controlledNPC->GetComponent<engine::Collider>();
    mainCollider = collider;
    rootTransform = controlledNPC->GetTransform();
    velocity = rbody ? rbody->Velocity() : Vector3::Zero();
    // Starting as airborne makes the first ground contact count as a landing, so the fall callback
    // runs for it too.
    onGround = false;
    turnAmount = forwardAmount = strafeAmount = 0;
    inited_ = true;
}

// The body belongs to the NPC and outlives this controller, so gravity, root motion and the
// material override are put back before the references are dropped.
void SmartHumanoidAnimationController::DeInit() {
    if (engine::Rigidbody* body = rbody.Get()) body->SetUseGravity(true);
    if (engine::Animator* animator = controlledAnimator.Get()) animator->applyRootMotion = true;
    if (engine::Collider* collider = mainCollider.Get()) collider->SetSharedMaterial(nullptr);
    controlledAnimator = nullptr;
    rbody = nullptr;
    mainCollider = nullptr;
    rootTransform = nullptr;
    inited_ = false;
}

engine::Transform* SmartHumanoidAnimationController::Body() const {
    return rootTransform.Get();
}

// Each step uses the results of those before it: turning needs the converted input, friction and
// velocity need this frame's onGround, and the animator gets the final amounts. Changing the order
// would feed some steps the previous frame's state.
void SmartHumanoidAnimationController::Move(const Input& newInput) {
    engine::Animator* animator = controlledAnimator.Get();
    if (!animator || !Body()) return;
    input = newInput;
    lookPos = input.LookPos;
    velocity = rbody ? rbody->Velocity() : Vector3::Zero();
    ConvertInput();
    TurnTowardsLookPoint();
    ApplyExtraTurnRotation();
    CheckGroundStatus();
    SetFriction();
    HandleVelocity();
    UpdateAnimator();
    if (engine::Rigidbody* body = rbody.Get()) body->SetVelocity(velocity);
}

void SmartHumanoidAnimationController::ConvertInput() {
    const Vector3 local = Body()->InverseTransformDirection(input.CamMove);
    // Heading in radians from the body's forward axis, positive towards local x: a local move of
    // (1, 0, 1) gives about 0.785, with forward and strafe both 1.
    turnAmount = std::atan2(local.x, local.z);
    forwardAmount = local.z;
    strafeAmount = local.x;
    // While aiming, forward and strafe come from the raw input instead, but turnAmount keeps the
    // heading of CamMove.
    if (input.AttackState.Aim) {
        forwardAmount = input.InputMove.y;
        strafeAmount = input.InputMove.x;
    }
}

void SmartHumanoidAnimationController::TurnTowardsLookPoint() {
    // Tests only the forward amount, so a body that steps purely sideways may turn as well.
    if (std::fabs(forwardAmount) >= kStandingForward) return;
    const engine::Transform* body = Body();
    const Vector3 local = body->InverseTransformDirection(lookPos - body->Position());
    // Signed degrees between the body's forward and the look point: a point at local (1, 0, 1)
    // gives 45, one straight behind gives 180. With the default threshold of 100 the first is left
    // to the head and the second turns the body.
    const float angle = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
    // The heading is in radians and this adds degrees: a target far behind swings the body round fast.
    if (std::fabs(angle) > AutoTurnThresholdAngle) turnAmount += angle + AutoTurnSpeed * 0.001f;
}

void SmartHumanoidAnimationController::ApplyExtraTurnRotation() {
    // The rate blends from the standing to the moving speed: at forwardAmount 0.5 the defaults
    // give 270, so a turnAmount of 0.785 over a 0.02 second frame rotates the body by about 4.2
    // degrees.
    const float turnSpeed = Mathf::Lerp(StationaryTurnSpeed, MovingTurnSpeed, forwardAmount);
    Body()->Rotate(Vector3(0, turnAmount * turnSpeed * engine::Time::DeltaTime(), 0));
}

void SmartHumanoidAnimationController::CheckGroundStatus() {
    engine::Transform* body = Body();
    const bool wasOnGround = onGround;
    // With a limit of 5 the cast runs only below 2.5 upwards; a body rising faster skips it and
    // keeps its previous onGround.
    if (velocity.y < MaxCheckGroundVerticalVelocity * 0.5f) {
        std::vector<engine::RaycastHit> hits =
            engine::Physics::RaycastAll(body->Position() + Vector3::Up() * kGroundRayLift, Vector3::Down(),
                                        kGroundRayLength, GroundLayerMask);
        // The loop below stops at the first usable hit, so the hits must be in order of distance
        // for that to be the nearest ground.
        std::sort(hits.begin(), hits.end(), rayHitComparer);
        onGround = false;
        // Gravity is on unless ground is found below, where it goes off so that it does not work
        // against the sticking.
        if (rbody) rbody->SetUseGravity(true);
        for (const engine::RaycastHit& hit : hits) {
            if (!hit.collider || hit.collider->IsTrigger()) continue;
            onGround = true;
            if (engine::Rigidbody* r = rbody.Get()) {
                // The body is pulled to the ground only when it is not rising and nothing on the
                // ground layers stands within 0.4 ahead, so a step in front does not meet a
                // downward pull. The pull is gradual: at the default strength a 0.02 second frame
                // moves it at most 0.02 units.
                if (velocity.y <= 0 && !engine::Physics::Raycast(body->Position(), body->Forward(),
                                                                 kStepAheadRayLength, GroundLayerMask)) {
                    r->SetPosition(Vector3::MoveTowards(r->Position(), hit.point,
                                                        engine::Time::DeltaTime() * GroundStickyEffect));
                    // Keeps the heading and drops any tilt, so the body stays upright on slopes.
                    r->SetRotation(engine::Quaternion::Euler(0, body->EulerAngles().y, 0));
                }
                r->SetUseGravity(false);
            }
            break;
        }
    }
    // Runs only on the frame of landing. It must come before HandleVelocity, which sets velocity.y
    // to zero: here a fall at -8 still reports 8.
    if (onGround && !wasOnGround && OnFallImpactCallback) OnFallImpactCallback(std::fabs(velocity.y));
}

void SmartHumanoidAnimationController::SetFriction() {
    engine::Collider* collider = mainCollider.Get();
    if (!collider) return;
    // High friction holds a standing body in place, on a slope for example; a moving or airborne
    // one gets zero friction so that it does not catch on what it touches.
    const bool still = input.CamMove.Magnitude() < Mathf::Epsilon;
    collider->SetSharedMaterial(onGround && still ? HighFrictionMaterial.Get() : ZeroFrictionMaterial.Get());
}

void SmartHumanoidAnimationController::HandleVelocity() {
    if (onGround) {
        velocity.y = 0;
        // With movement input the horizontal part stays as read from the rigid body, which is what
        // root motion last gave it.
        if (input.CamMove.Magnitude() < Mathf::Epsilon) velocity.x = velocity.z = 0;
        return;
    }
    // The share of the gap to the wanted air speed closed this frame: at 0.02 seconds it is 0.04,
    // so from rest with a CamMove.x of 1 the speed goes from 0 to 0.24 of the wanted 6.
    const float t = Mathf::Clamp01(AirControl * engine::Time::DeltaTime());
    velocity.x = Mathf::Lerp(velocity.x, input.CamMove.x * AirSpeed, t);
    velocity.z = Mathf::Lerp(velocity.z, input.CamMove.z * AirSpeed, t);
    if (engine::Rigidbody* r = rbody.Get()) {
        r->SetUseGravity(true);
        // The engine's own gravity already counts once, so only the rest is added: a multiplier of
        // 2 adds Gravity once more, and 1 adds nothing.
        r->AddForce(engine::Physics::Gravity() * (GravityMultiplier - 1));
    }
}

void SmartHumanoidAnimationController::UpdateAnimator() {
    engine::Animator* a = controlledAnimator.Get();
    const float dt = engine::Time::DeltaTime();
    const Character::CharacterController::AttackState& attack = input.AttackState;
    // Root motion carries the body only on the ground; in the air the velocity from HandleVelocity
    // has to do it.
    a->applyRootMotion = onGround;
    a->SetBool(kIds.strafe, attack.Aim);
    a->SetFloat(kIds.strafeDir, strafeAmount);
    a->SetFloat(kIds.forward, forwardAmount, kDampTime, dt);
    a->SetBool(kIds.isMoving, strafeAmount != 0 || std::fabs(forwardAmount) > kMovingForward);
    // While aiming the animator's turn parameter is not updated and keeps its last value.
    if (!attack.Aim) a->SetFloat(kIds.turn, turnAmount, kDampTime, dt);
    a->SetBool(kIds.onGround, onGround);
    a->speed = AnimSpeedMultiplier;

    const bool robot = Body()->GetGameObject()->CompareTag("Robot");
    // Cleared on every frame and set again only while a smash is asked for, so the flag does not
    // outlast the attack.
    if (robot) a->SetBool("DoSmash", false);
    if (attack.MeleeAttackState != MeleeAttackState::None) {
        // The ray is cast only for an attacking robot that has a smash template. Everyone else,
        // and a robot with a target in front, takes the ordinary melee branch.
        if (robot && SmashPrefab && !HasRobotInFront()) {
            if (DebugLog) engine::Log::Info("Робот бьёт по земле", this);
            a->SetBool(kIds.doMelee, false);
            a->SetBool("DoSmash", true);
        } else {
            if (DebugLog && robot) engine::Log::Info("Робот бьёт рукой", this);
            a->SetBool(kIds.doMelee, true);
            a->SetInteger(kIds.melee, static_cast<int>(attack.MeleeAttackState));
            a->SetInteger(kIds.meleeWeaponType, static_cast<int>(attack.MeleeWeaponType));
        }
    }
    a->SetInteger(kIds.rangedWeaponType, static_cast<int>(attack.RangedWeaponType));
    a->SetBool(kIds.rangedWeaponShoot, attack.RangedAttackState == RangedAttackState::Shoot);
    a->SetBool(kIds.rangedWeaponRecharge, attack.RangedAttackState == RangedAttackState::Recharge);
}

bool SmartHumanoidAnimationController::HasRobotInFront() const {
    const engine::Transform* body = Body();
    if (!body) return false;
    const Character::TargetManager* targeting = Character::TargetManager::Instance();
    // Without a target manager in the scene the ray falls back to the engine's default layers.
    const engine::LayerMask mask =
        targeting ? targeting->ShootingLayerMask : engine::Physics::kDefaultRaycastLayers;
    engine::RaycastHit hit;
    // A robot tall enough to see another robot at that height starts the ray inside its own body,
    // which is never what stands before it.
    const bool found =
        engine::Physics::Raycast(body->Position() + Vector3::Up() * kRobotEyeHeight, body->Forward(), hit,
                                 kRobotRayLength, mask, engine::QueryTriggerInteraction::UseGlobal, body) &&
        IsRobotOrPlayer(hit.collider);
    if (DebugLog) engine::Log::Info(found ? "Впереди робот" : "Впереди робота нет", this);
    return found;
}

void SmartHumanoidAnimationController::StartInCar(Vehicle::VehicleType vehicleType, bool force,
                                                  bool driverDead) {
    engine::Animator* a = controlledAnimator.Get();
    if (!a) return;
    a->SetInteger(kIds.vehicleType, static_cast<int>(vehicleType));
    a->SetBool(kIds.forceGet, force);
    a->SetBool(kIds.deadInCar, driverDead);
    // The trigger goes last, so the seat transition starts with the vehicle type and flags already
    // in place.
    a->SetTrigger(kIds.startInCar);
}

// Takes a blast from the pool and puts it one unit ahead of the body. The owner and the ignored
// objects go on to the explosion; a template without an Explosion component still appears but gets
// neither.
void SmartHumanoidAnimationController::Smash(Character::HitEntity* owner,
                                             const std::vector<engine::GameObject*>& ignored) {
    using GlobalComponent::PoolManager;
    const engine::Transform* body = Body();
    if (!SmashPrefab || !body || !PoolManager::HasInstance()) return;
    engine::GameObject* copy = PoolManager::Instance()->GetFromPool(
        SmashPrefab.Get(), body->Position() + body->Forward(), engine::Quaternion::Identity());
    // A full pool gives nothing: no smash this time.
    if (!copy) return;
    if (auto* blast = copy->GetComponent<Effects::Explosion>()) blast->Init(owner, ignored);
}

bool SmartHumanoidAnimationController::BodyAnimatorMove(engine::Animator& animator) {
    engine::Rigidbody* r = rbody.Get();
    if (!inited_ || !r) return false;
    r->SetRotation(animator.RootRotation());
    const float dt = engine::Time::DeltaTime();
    // Root motion is a distance per frame, so it is divided by the frame time: 0.03 units in 0.02
    // seconds become 1.5 per second. The dt test avoids a division by zero when time stands still.
    if (onGround && dt > 0) {
        const Vector3 d = animator.DeltaPosition();
        r->SetVelocity({d.x * MoveSpeedMultiplier / dt, 0, d.z * MoveSpeedMultiplier / dt});
    }
    return true;
}

void SmartHumanoidAnimationController::BodyAnimatorIK(engine::Animator& animator, int) {
    if (!inited_) return;
    const auto& w = LookAtWeights;
    animator.SetLookAtWeight(w.weight, w.bodyWeight, w.headWeight, w.eyesWeight, w.clampWeight);
    // Move sets lookPos from the brain's input again before it turns the body, so LookTarget
    // steers the head only.
    if (const engine::Transform* target = LookTarget.Get()) lookPos = target->Position();
    animator.SetLookAtPosition(lookPos);
}

void SmartHumanoidAnimationController::Register(engine::TypeRegistry& r) {
    using C = SmartHumanoidAnimationController;
    // The fall callback and the run-time state are not registered; code has to set the callback.
    r.Type<C>("DunorGame.Enemy.SmartHumanoidAnimationController")
        .Base<engine::Behaviour>()
        .Field("DebugLog", &C::DebugLog)
        .Field("AutoTurnThresholdAngle", &C::AutoTurnThresholdAngle)
        .Field("AutoTurnSpeed", &C::AutoTurnSpeed)
        .Field("StationaryTurnSpeed", &C::StationaryTurnSpeed)
        .Field("MovingTurnSpeed", &C::MovingTurnSpeed)
        .Field("MoveSpeedMultiplier", &C::MoveSpeedMultiplier)
        .Field("GroundLayerMask", &C::GroundLayerMask)
        .Field("GroundStickyEffect", &C::GroundStickyEffect)
        .Field("ZeroFrictionMaterial", &C::ZeroFrictionMaterial)
        .Field("HighFrictionMaterial", &C::HighFrictionMaterial)
        .Field("GravityMultiplier", &C::GravityMultiplier)
        .Field("LookAtWeights", &C::LookAtWeights)
        .Field("SmashPrefab", &C::SmashPrefab)
        .Field("LookTarget", &C::LookTarget);
}

}  // namespace DunorGame::Enemy
