/*
 * Turns a character's input into movement, capsule shape and Animator parameters. Initialization
 * finds the components and hashes the parameter names, and has to come before the first Move. Move
 * then stores the input, settles the animation state, derives the forward, turn and strafe
 * amounts, works on a copy of the body's velocity and writes it back at the end. OnAnimatorMove
 * applies the animation's own motion, or passes control to the flight code. Both paths share
 * input, lookPos, animState and AnimOnGround, so the order of steps inside Move matters.
 */
#include "game/characters/animation/AnimationController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/camera/manager/CameraManager.h"
#include "game/characters/obstacles/ClimbingSensors.h"
#include "game/characters/player/Player.h"
#include "game/characters/targeting/TargetManager.h"
#include "game/weapons/controller/WeaponController.h"

namespace DunorGame::Character::CharacterController {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kMinFloat = 1.17549435e-38f;  // the smallest positive normal float
}  // namespace

float AnimationController::Dt() const {
    return engine::Time::DeltaTime();
}

// Components come first because SetUpAnimator may replace the animator found there with the one on
// this object. Without a camera manager or camera, cameraTransform keeps its earlier value.
void AnimationController::Initialization() {
    ComponentInitialize();
    SetUpAnimator();
    if (CameraSystem::CameraManager* cm = CameraSystem::CameraManager::Instance())
        if (engine::Camera* cam = cm->KandroCamera.Get()) cameraTransform = cam->GetTransform();
}

// An animator given here before ComponentInitialize is kept by it, but SetUpAnimator still prefers
// one that sits on this same object.
void AnimationController::SetAnimator(engine::Animator* animator) {
    MainAnimator = animator;
}

void AnimationController::SetLookTarget(engine::Transform* t) {
    lookTarget_ = t;
}

// Does the component lookup alone: child animators survive, and neither the player stats nor the
// camera transform are refreshed here.
void AnimationController::InicializeWithoutDestroyChildAnimator() {
    ComponentInitialize();
}

// Run this while the capsule has its standing height, because the height read here becomes the one
// that crouching scales from and returns to. The drag is likewise remembered as the body's
// default.
void AnimationController::ComponentInitialize() {
    rbody = GetComponent<engine::Rigidbody>();
    if (rbody) defaultDrag = rbody->Drag();
    coll = GetComponent<engine::Collider>();
    weaponController = GetComponent<Weapon::WeaponController>();
    player = GetComponentInParent<Character::Player>();
    // Everything reserved for the player, such as flight, wall climbing and the rope, hangs on
    // this flag, so a character with no Player above it skips those steps in Move.
    isPlayer = player.Get() != nullptr;
    if (!MainAnimator) MainAnimator = GetComponentInChildren<engine::Animator>();
    capsule = dynamic_cast<engine::CapsuleCollider*>(coll.Get());
    if (capsule) {
        originalHeight = capsule->Height();
        // The centre is raised in proportion to the height so that the capsule stands on the
        // character's origin. ScaleCapsuleForCrouching uses the same formula and must stay in step
        // with it.
        capsule->SetCenter(Vector3::Up() * (originalHeight * half));
    } else {
        engine::Log::Error("AnimationController: the collider is not a capsule", this);
    }
    rayHitComparer = RayHitComparer{};
    GenerateAnimatorHashes();
    climbingSensors_ = GetComponentInChildren<ClimbingSensors>();
}

// When this object has its own animator, that one takes the avatar of the first other animator
// below it, and the other is destroyed so that two animators don't drive one character. With no
// animator here, the one found earlier stays in use.
void AnimationController::SetUpAnimator() {
    if (engine::Animator* own = GetComponent<engine::Animator>()) {
        MainAnimator = own;
        for (engine::Animator* a : GetComponentsInChildren<engine::Animator>()) {
            // The search can return this object's own animator too, which must not be destroyed.
            if (a == own) continue;
            own->SetAvatar(a->GetAvatar());
            engine::Destroy(a);
            break;
        }
    }
    UpdatePlayerStats();
}

// Hashes the names once so that UpdateAnimator needn't pass strings at each step. The strings must
// match the parameter names in the animator controller exactly. "DoSmash" has no hash here and is
// set by its string.
void AnimationController::GenerateAnimatorHashes() {
    auto h = [](const char* n) { return engine::Animator::StringToHash(n); };
    ForwardHash = h("Forward");
    TurnHash = h("Turn");
    CrouchHash = h("Crouch");
    OnGroundHash = h("OnGround");
    JumpHash = h("Jump");
    JumpLegHash = h("JumpLeg");
    StrafeHash = h("Strafe");
    StrafeDirHash = h("StrafeDir");
    SprintHash = h("Sprint");
    ResetHash = h("Reset");
    DieHash = h("Die");
    ClimbLowHash = h("ClimbLow");
    ClimbMediumHash = h("ClimbMedium");
    ClimbHighHash = h("ClimbHigh");
    DoMeleeHash = h("DoMelee");
    MeleeHash = h("Melee");
    MeleeWeaponTypeHash = h("MeleeWeaponType");
    MeleeWeaponAttackSpeedHash = h("MeleeWeaponAttackSpeed");
    RangedWeaponTypeHash = h("RangedWeaponType");
    RangedWeaponShootHash = h("RangedWeaponShoot");
    RangedWeaponRechargeHash = h("RangedWeaponRecharge");
    GetInVehicleHash = h("GetIn");
    GetOutVehicleHash = h("GetOut");
    JumpOutVehicleHash = h("JumpOut");
    ForceGetVehicleHash = h("ForceGet");
    VehicleTypeHash = h("VehicleType");
    CharacterLeftFromVehicleHash = h("CharacterLeftFromVehicle");
    StartInCarHash = h("StartInCar");
    DeadInCarHash = h("DeadInCar");
    IsMovingHash = h("IsMoving");
    NearWallHash = h("NearWall");
    IsOnWaterHash = h("IsOnWater");
    ShootRopeFlyHash = h("ShootRopeFly");
    ShootRopeDragHash = h("ShootRopeDrag");
    RopeFailHash = h("RopeFail");
    FlyingHash = h("Flying");
    UseSuperheroLandingsHash = h("UseSuperheroLandings");
    GlidingHash = h("Gliding");
    IsFlyingHash = h("IsFlying");
    GroundedSpeedMultiplierHash = h("GroundedSpeedMultiplier");
}

// This and the two queries below answer false for a character without a Player, so callers need no
// null check of their own.
bool AnimationController::PlayerSwims() const {
    return player && player->IsSwiming;
}
bool AnimationController::PlayerDrowns() const {
    return player && player->IsDrowning;
}
bool AnimationController::PlayerIsTransformer() const {
    return player && player->IsTransformer;
}

// The wish is remembered even when there is no body to apply it to.
void AnimationController::SetGravity(bool on) {
    gravityOn_ = on;
    if (rbody) rbody->SetUseGravity(on);
}

// ---- The movement step ----

void AnimationController::Move(const Input& move) {
    // Leaves before the input is stored, so without an animator a call changes nothing.
    if (!MainAnimator) return;
    input = move;
    if (!input.AttackState) {
        // A caller without an attack state wants the hands still (a zeroed record would ask for a punch).
        noAttack_.Clear();
        // From here on the steps can dereference AttackState without a check. The pointer refers
        // to a member, so it stays valid for as long as the controller does.
        input.AttackState = &noAttack_;
    }
    // Placed ahead of UpdateAnimState, which reads IsSuperFlying to choose between the walking and
    // flying defaults.
    if (isPlayer) StartStopSuperFly();
    UpdateAnimState();
    if (!IsSuperFlying) CheckForObstacles();
    lookPos = input.lookPos;
    // The steps below change this copy, and the last line of Move writes it to the body. A
    // velocity set directly on the body in between would be overwritten.
    velocity = rbody ? rbody->Velocity() : Vector3::Zero();
    // These calls form a chain: ConvertMoveInput sets turnAmount, TurnTowardsCameraForward may add
    // to it, and ApplyExtraTurnRotation turns the character by the sum. Swapping them would lose
    // or delay part of the turn.
    ConvertMoveInput();
    TurnTowardsCameraForward();
    ScaleCapsuleForCrouching();
    ApplyExtraTurnRotation();
    AnimOnGroundCheck();
    SetFriction();
    // The flyer's velocity comes from the root-motion callback alone.
    const bool flyer = isPlayer && IsSuperFlying;
    // A swimmer counts as supported even when off the ground, so it skips the airborne handling
    // and takes the grounded branch if ShouldStickToTheGround agrees.
    if (!AnimOnGround && !PlayerSwims()) {
        if (!flyer) HandleAirborneVelocities();
    } else if (ShouldStickToTheGround()) {
        if (!flyer) HandleGroundedVelocities();
    }
    if (isPlayer) {
        if (EnableClimbWalls && !IsSuperFlying) WallClimbCheck();
        const bool ropeOn = useRope || (IsSuperFlying && UseRopeWhileFlying);
        // The rope needs either the general switch or flight with its own switch. Sprinting in the
        // Fly state suspends it, while FlyAim does not.
        if (ropeOn && !(animState == AnimState::Fly && input.sprint)) HandleRopeStage();
    }
    // Runs before the write-back, so the animator gets its vertical speed from the velocity just
    // worked out and not from the body.
    UpdateAnimator();
    if (rbody) rbody->SetVelocity(velocity);
}

void AnimationController::Reset() {
    // AttackState is a pointer, so this clears Aim in whichever record the last Move used.
    if (input.AttackState) input.AttackState->Aim = false;
    AnimOnGround = true;
    input.shootRope = input.die = input.crouch = input.jump = false;
    strafeAmount = forwardAmount = turnAmount = 0;
    Move(input);
}

// Brings the resting state in line with flight first, because the switch falls back to it. A
// character that starts flying in Move therefore reaches Fly within the same call.
void AnimationController::UpdateAnimState() {
    if (defAnimState == AnimState::Fly && !IsSuperFlying) defAnimState = AnimState::Move;
    if (defAnimState == AnimState::Move && IsSuperFlying) defAnimState = AnimState::Fly;
    switch (animState) {
        case AnimState::Move:
        case AnimState::MoveAim:
        case AnimState::Crouch:
        case AnimState::Fly:
        case AnimState::FlyAim: {
            const bool flying = animState == AnimState::Fly || animState == AnimState::FlyAim;
            // The order of tests sets the priority: death, then crouching, then aiming, then the
            // default. Flight ignores crouch, so a flyer holding both crouch and aim ends up in
            // FlyAim.
            if (input.die)
                animState = AnimState::Death;
            else if (input.crouch && !flying)
                animState = AnimState::Crouch;
            else if (input.AttackState->Aim)
                animState = flying ? AnimState::FlyAim : AnimState::MoveAim;
            else
                animState = defAnimState;
            break;
        }
        case AnimState::Death:
            // Death ignores all other input and ends here only on a reset.
            if (input.reset) animState = defAnimState;
            break;
        case AnimState::Jump:
            // Landing is not handled here; the one way out of Jump in this switch is taking off
            // into flight. States not listed are left as they are.
            if (IsSuperFlying) animState = AnimState::Fly;
            break;
        default:
            break;
    }
}

void AnimationController::ConvertMoveInput() {
    // Input is taken as sprint-sized, so moving without sprint is scaled by the multiplier. Both
    // vectors are scaled because either may feed the amounts below.
    if (!input.sprint) {
        input.camMove = input.camMove * moveToSprintMultiplier;
        input.inputMove = input.inputMove * moveToSprintMultiplier;
    }
    const Vector3 local = GetTransform()->InverseTransformDirection(input.camMove);
    const bool aiming = input.AttackState->Aim;
    // Aiming or slow flight keeps the facing under the control of the look direction, so the raw
    // stick axes are used and no turn comes from movement.
    if (aiming || (IsSuperFlying && !input.sprint)) {
        strafeAmount = input.inputMove.x;
        forwardAmount = input.inputMove.y;
        turnAmount = 0;
    } else {
        forwardAmount = local.z;
        // The angle, in radians, from the character's forward to the wanted direction. A local
        // direction of (1, 0, 1) gives forward 1, strafe 1 and turn 0.785; (1, 0, 0) gives forward
        // 0 and turn 1.571. With no input the angle is 0.
        turnAmount = std::atan2(local.x, local.z);
        strafeAmount = local.x;
    }
}

void AnimationController::TurnTowardsCameraForward() {
    // Only a character with almost no forward movement turns to the look point; otherwise the
    // movement direction already sets the turn.
    if (std::fabs(forwardAmount) >= 0.01f) return;
    const Vector3 local = GetTransform()->InverseTransformDirection(lookPos - GetTransform()->Position());
    const float a = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
    // Inside the threshold angle the character may look around without its body following. Beyond
    // it, an angle of 100 degrees with autoTurnSpeed 2 adds 100 * 2 * 0.001 = 0.2 to turnAmount.
    if (std::fabs(a) > advancedSettings.autoTurnThresholdAngle)
        turnAmount += a * advancedSettings.autoTurnSpeed * 0.001f;
}

void AnimationController::ApplyExtraTurnRotation() {
    // The same three states as in CanRotate. Aiming is absent because OnAnimatorMove turns the
    // character towards the look point then.
    if (animState != AnimState::Move && animState != AnimState::Crouch && animState != AnimState::Fly) return;
    const AdvancedSettings& s = advancedSettings;
    // The clamp makes walking backwards use the stationary speed, since a negative forwardAmount
    // becomes 0.
    const float speed = Mathf::Lerp(s.stationaryTurnSpeed, s.movingTurnSpeed, Mathf::Clamp01(forwardAmount));
    // For example, turnAmount 0.5 at speed 180 and a step of 0.02 s gives 1.8 degrees.
    const float degrees = turnAmount * speed * Dt();
    engine::Transform* t = GetTransform();
    const Quaternion r = Quaternion::AngleAxis(degrees, Vector3::Up()) * t->Rotation();
    t->SetRotation(r);
    // The body gets the same rotation as the transform so that the two don't disagree at the next
    // physics step.
    if (rbody) rbody->SetRotation(r);
}

void AnimationController::ScaleCapsuleForCrouching() {
    if (!capsule) return;
    const float h = originalHeight;
    const float f = advancedSettings.crouchHeightFactor;
    // A character that leaves the ground grows back to full height even if its state is still
    // Crouch.
    const bool crouched = AnimOnGround && animState == AnimState::Crouch;
    const float targetHeight = crouched ? h * f : h;
    const Vector3 targetCenter = Vector3::Up() * (targetHeight * half);
    if (capsule->Height() != targetHeight)
        capsule->SetHeight(Mathf::MoveTowards(capsule->Height(), targetHeight, 4 * Dt()));
    // The centre moves at half the speed of the height so that the foot of the capsule stays in
    // place. From height 2 and centre 1, a step of 0.02 s takes off 0.08 and 0.04, leaving the
    // bottom at 0.
    if (!capsule->Center().Equals(targetCenter))
        capsule->SetCenter(Vector3::MoveTowards(capsule->Center(), targetCenter, 2 * Dt()));
}

void AnimationController::SetFriction() {
    if (!coll) return;
    // The threshold is so small that in effect only zero input counts as standing still. High
    // friction then keeps the character from sliding; any movement, flight or fall uses the
    // frictionless material.
    if (AnimOnGround && !IsSuperFlying && input.camMove.Magnitude() < kMinFloat) {
        coll->SetSharedMaterial(advancedSettings.highFrictionMaterial.Get());
    } else {
        coll->SetSharedMaterial(advancedSettings.zeroFrictionMaterial.Get());
        if (rbody)
            rbody->SetConstraints(rbody->Constraints() | engine::RigidbodyConstraints::FreezeRotationX |
                                  engine::RigidbodyConstraints::FreezeRotationZ);
    }
}

// ---- Queries ----

bool AnimationController::CanShootInCurrentState() const {
    // An active rope or a wall climb forbids shooting before flight, water or ground is
    // considered.
    if (ropeIsActive || animState == AnimState::WallClimb) return false;
    return IsSuperFlying || PlayerSwims() || AnimOnGround;
}

bool AnimationController::NeedSpeedCheckInCurrentState() const {
    // All four conditions must hold: on the ground, not flying, and with both superhero landings
    // and the rope switched off.
    return AnimOnGround && !IsSuperFlying && !useSuperheroLandings && !useRope;
}

bool AnimationController::NeedCollisionCheckInCurrentState() const {
    // Rope and gliding switch the check off outright. Flight does so only when RDCollInvulOnFly is
    // set.
    if (ropeIsActive || _gliding) return false;
    return !(IsSuperFlying && RDCollInvulOnFly);
}

// Must list the same states as ApplyExtraTurnRotation, or this answer would no longer match what
// that step does.
bool AnimationController::CanRotate() const {
    return animState == AnimState::Move || animState == AnimState::Crouch || animState == AnimState::Fly;
}

bool AnimationController::CanClimb() const {
    const bool state = animState == AnimState::Move || animState == AnimState::MoveAim ||
                       animState == AnimState::GetInOutVehicle;
    // Needs a jump press on the ground in one of the three states above, and no active rope.
    return input.jump && state && !ropeIsActive && AnimOnGround;
}

bool AnimationController::HasRobotInFront() const {
    // Lifts the start of the ray off the ground, by the length of the player's shooting offset or
    // by 1 for a character without a Player.
    const float lift = player ? player->NPCShootVectorOffset().Magnitude() : 1.0f;
    const Vector3 from = GetTransform()->Position() + Vector3::Up() * lift;
    engine::RaycastHit hit;
    const Character::TargetManager* targeting = Character::TargetManager::Instance();
    const engine::LayerMask mask =
        targeting ? targeting->ShootingLayerMask : engine::LayerMask(engine::Physics::kDefaultRaycastLayers);
    // The ray reaches 4 units ahead. UpdateAnimator uses the result to choose between a melee blow
    // and a smash.
    if (!engine::Physics::Raycast(from, GetTransform()->Forward().Normalized(), hit, 4, mask,
                                  engine::QueryTriggerInteraction::UseGlobal, GetTransform()))
        return false;
    engine::GameObject* go = hit.collider ? hit.collider->GetGameObject() : nullptr;
    // Just the object that was hit is tested, so a wall reported by the ray gives false even with
    // a robot behind it.
    return go && (go->CompareTag("Player") || go->CompareTag("Robot"));
}

void AnimationController::PreventStandingInLowHeadroom() {
    // An explicit crouch needs no test, and without a capsule or body there is nothing to measure.
    if (input.crouch || !capsule || !rbody) return;
    const float r = capsule->Radius() * half;
    engine::RaycastHit hit;
    // Sweeps a narrow sphere up through the standing height, not the current one, since a crouched
    // capsule would always seem to fit. The sphere starts one radius up so that it rests on the
    // body's position.
    if (engine::Physics::SphereCast(rbody->Position() + Vector3::Up() * r, r, Vector3::Up(), hit,
                                    originalHeight - r))
        animState = AnimState::Crouch;
}

// ---- Animator ----

void AnimationController::UpdateAnimator() {
    engine::Animator* a = MainAnimator.Get();
    // Nothing is written until the animator is ready, so a pending climbTrigger waits for a later
    // call.
    if (!a || !a->IsInitialized()) return;
    const float dt = Dt();
    const AttackState& attack = *input.AttackState;
    a->SetBool(FlyingHash, ropeState == RopeShootState::FlyStarting || ropeState == RopeShootState::Flying);
    // Root motion drives the character on the ground, in flight and in water. In an ordinary jump
    // or fall it is off and the computed velocity carries the body.
    a->applyRootMotion = AnimOnGround || IsSuperFlying || PlayerSwims();
    a->SetBool(NearWallHash, hasWall_);
    a->SetBool(GlidingHash, _gliding);
    a->SetBool(UseSuperheroLandingsHash, useSuperheroLandings);
    a->SetBool(StrafeHash, attack.Aim);
    a->SetFloat(StrafeDirHash, strafeAmount);
    // Forward and turn are smoothed over 0.1 s so that the blend doesn't jump, while the strafe
    // direction is passed on at once.
    a->SetFloat(ForwardHash, forwardAmount, 0.1f, dt);
    a->SetBool(IsOnWaterHash, PlayerSwims());
    a->SetBool(SprintHash, input.sprint);
    a->SetBool(IsFlyingHash, IsSuperFlying);
    if (PlayerIsTransformer()) {
        if (PlayerDrowns()) {
            // Has to follow the general water flag above, which it overrides: a drowning
            // transformer moves as if on the ground, with its own speed multiplier.
            a->SetBool(IsOnWaterHash, false);
            a->SetFloat(GroundedSpeedMultiplierHash, advancedSettings.UnderWaterSpeedMult);
        } else {
            a->SetFloat(GroundedSpeedMultiplierHash, advancedSettings.DefaultSpeedMult);
        }
    }
    // Sideways movement counts however small it is, but forward or backward movement must exceed
    // 0.1.
    a->SetBool(IsMovingHash, strafeAmount != 0 || forwardAmount < -0.1f || forwardAmount > 0.1f);
    // While aiming, the turn and crouch parameters keep their last values.
    if (!attack.Aim) {
        a->SetFloat(TurnHash, turnAmount * static_cast<float>(turnAnimMult), 0.1f, dt);
        a->SetBool(CrouchHash, animState == AnimState::Crouch);
    }
    // Each trigger clears its opposite so that an unused one can't fire later. If both are asked
    // for in one call, death wins because it is handled second.
    if (input.reset) {
        a->SetTrigger(ResetHash);
        a->ResetTrigger(DieHash);
    }
    if (input.die) {
        a->SetTrigger(DieHash);
        a->ResetTrigger(ResetHash);
    }
    a->SetBool(OnGroundHash, AnimOnGround);
    // The parameter carries vertical speed and keeps its last airborne value after landing.
    if (!AnimOnGround && !PlayerSwims()) a->SetFloat(JumpHash, velocity.y);
    if (climbTrigger) {
        a->SetTrigger(climbTriggerHash);
        // Cleared once used, so a climb request fires its trigger a single time.
        climbTrigger = false;
    }
    const float p =
        a->GetCurrentAnimatorStateInfo(BaseLayer).normalizedTime + advancedSettings.runCycleLegOffset;
    // Keeps the fraction of the run cycle to tell which leg leads. A normalized time of 2.3 with
    // an offset of 0.4 gives 0.7, the second half, so the sign of forwardAmount is flipped.
    // Subtracting the floor also works for a negative offset.
    const float c = Mathf::Clamp01(p - std::floor(p));
    if (AnimOnGround) a->SetFloat(JumpLegHash, c < half ? forwardAmount : -forwardAmount);
    // A multiplier of 1 or less leaves the animator's speed untouched. Above 1 it applies on the
    // ground and falls back to 1 in the air or in flight.
    if (animSpeedMultiplier > 1) a->speed = AnimOnGround && !IsSuperFlying ? animSpeedMultiplier : 1;
    // Both values are set back at each call, and the smash branch below turns them over again, so
    // a smash lasts only as long as its attack state.
    useIKLook = true;
    a->SetBool("DoSmash", false);
    Character::TargetManager* targeting = Character::TargetManager::Instance();
    if (attack.MeleeAttackState == MeleeAttackState::None) {
        // The first call after a blow ends the melee animation, and the crosshair comes back on
        // the call after that.
        if (meleePerformed) {
            a->SetBool(DoMeleeHash, false);
            meleePerformed = false;
        } else if (targeting) {
            targeting->HideCrosshair = false;
        }
    } else if (!SmashPrefab || HasRobotInFront()) {
        // A blow is chosen when there is no smash prefab or when a target stands in front. The
        // flag tells a later call that the melee parameter must be cleared.
        meleePerformed = true;
        a->SetBool(DoMeleeHash, true);
        a->SetFloat(MeleeWeaponAttackSpeedHash, meleeWeaponAttackSpeedMultipler);
        a->SetInteger(MeleeHash, static_cast<int>(attack.MeleeAttackState));
        a->SetInteger(MeleeWeaponTypeHash, static_cast<int>(attack.MeleeWeaponType));
    } else {
        // The look IK is switched off for the smash, and the melee flag is dropped so that both
        // animations aren't requested together.
        useIKLook = false;
        a->SetBool(DoMeleeHash, false);
        a->SetBool("DoSmash", true);
    }
    // A blow or a smash: the crosshair means nothing until the attack is over.
    if (attack.MeleeAttackState != MeleeAttackState::None && targeting) targeting->HideCrosshair = true;
    // Shooting and recharging come from one state value, so at most one of the two flags is true.
    a->SetBool(RangedWeaponShootHash, attack.RangedAttackState == RangedAttackState::Shoot);
    a->SetInteger(RangedWeaponTypeHash, static_cast<int>(attack.RangedWeaponType));
    a->SetBool(RangedWeaponRechargeHash, attack.RangedAttackState == RangedAttackState::Recharge);
}

void AnimationController::OnAnimatorMove() {
    engine::Animator* a = MainAnimator.Get();
    // While getting in or out of a vehicle this callback leaves the position and rotation alone.
    if (!a || isGetinOutState || !rbody) return;
    engine::Transform* t = GetTransform();
    const float dt = engine::Time::DeltaTime();
    ClimbRootMotion(dt);
    if (animState == AnimState::MoveAim) {
        const Vector3 lookDelta = t->InverseTransformDirection(lookPos - t->Position());
        // Only the horizontal angle is used, so aiming up or down doesn't tilt the body.
        float yaw = std::atan2(lookDelta.x, lookDelta.z) * Mathf::Rad2Deg;
        // Smoothing covers a share of the remaining angle: with a step of 0.02 s that is 20
        // percent, so 30 degrees become 6. Without it the whole angle is taken at once.
        if (input.smoothAimRotation) yaw *= dt * 10;
        const Quaternion r = Quaternion::AngleAxis(yaw, Vector3::Up()) * t->Rotation();
        t->SetRotation(r);
        rbody->SetRotation(r);
    }
    if (IsSuperFlying) {
        // The look direction is computed here again, after any turn made above. The return keeps
        // the animation's rotation and displacement from being applied over the flight movement.
        SuperFlyMovement(t->InverseTransformDirection(lookPos - t->Position()));
        return;
    }
    rbody->SetRotation(a->RootRotation());
    t->SetRotation(a->RootRotation());
    // A step of zero length, as in a paused game, would divide by zero below.
    if ((AnimOnGround || PlayerSwims()) && dt > 0) {
        const Vector3 d = a->DeltaPosition();
        // Turns the animation's displacement into a velocity: 0.1 along z in 0.02 s with
        // multiplier 1 gives 5. The vertical part is set to 0, so the clip can't lift the
        // character.
        const Vector3 v{d.x * moveSpeedMultiplier / dt, 0, d.z * moveSpeedMultiplier / dt};
        rbody->SetVelocity(v);
    }
}

}  // namespace DunorGame::Character::CharacterController

namespace DunorGame::Character::CharacterController {

// Ties names to members so that the engine can reach them through the registry. The strings are
// separate from the C++ names: renaming a member needs a new pointer here, while changing a string
// changes the name that data must use, so odd spellings have to be kept.
void AnimationController::Register(engine::TypeRegistry& r) {
    using S = AdvancedSettings;
    r.Type<LookAtWeights>("DunorGame.Character.CharacterController.LookAtWeights")
        .Field("weight", &LookAtWeights::weight)
        .Field("bodyWeight", &LookAtWeights::bodyWeight)
        .Field("headWeight", &LookAtWeights::headWeight)
        .Field("eyesWeight", &LookAtWeights::eyesWeight)
        .Field("clampWeight", &LookAtWeights::clampWeight);
    // The settings are a type of their own, which the controller then exposes as the single field
    // advancedSettings.
    r.Type<S>("DunorGame.Character.CharacterController.AdvancedSettings")
        .Field("stationaryTurnSpeed", &S::stationaryTurnSpeed)
        .Field("movingTurnSpeed", &S::movingTurnSpeed)
        .Field("headLookResponseSpeed", &S::headLookResponseSpeed)
        .Field("crouchHeightFactor", &S::crouchHeightFactor)
        .Field("crouchChangeSpeed", &S::crouchChangeSpeed)
        .Field("autoTurnThresholdAngle", &S::autoTurnThresholdAngle)
        .Field("autoTurnSpeed", &S::autoTurnSpeed)
        .Field("zeroFrictionMaterial", &S::zeroFrictionMaterial)
        .Field("highFrictionMaterial", &S::highFrictionMaterial)
        .Field("jumpRepeatDelayTime", &S::jumpRepeatDelayTime)
        .Field("runCycleLegOffset", &S::runCycleLegOffset)
        .Field("GroundLayerMask", &S::GroundLayerMask)
        .Field("groundStickyEffect", &S::groundStickyEffect)
        .Field("climbVelocityLow", &S::climbVelocityLow)
        .Field("climbVelocityMedium", &S::climbVelocityMedium)
        .Field("climbVelocityHigh", &S::climbVelocityHigh)
        .Field("wallClimbDistanceLow", &S::wallClimbDistanceLow)
        .Field("wallClimbDistanceMedium", &S::wallClimbDistanceMedium)
        .Field("wallClimbDistanceHigh", &S::wallClimbDistanceHigh)
        .Field("IdlelookAtWeights", &S::IdlelookAtWeights)
        .Field("AimlookAtWeights", &S::AimlookAtWeights)
        .Field("FlyAimlookAtWeights", &S::FlyAimlookAtWeights)
        .Field("DefaultSpeedMult", &S::DefaultSpeedMult)
        .Field("UnderWaterSpeedMult", &S::UnderWaterSpeedMult);
    using A = AnimationController;
    // Besides its fields, the controller registers methods at the end of the chain so that they
    // can be found by name. Removing an entry there takes that name away even if the C++ method
    // remains.
    r.Type<A>("DunorGame.Character.CharacterController.AnimationController")
        .Base<engine::Behaviour>()
        .Field("jumpPower", &A::jumpPower)
        .Field("airSpeed", &A::airSpeed)
        .Field("airControl", &A::airControl)
        .Field("gravityMultiplier", &A::gravityMultiplier)
        .Field("moveToSprintMultiplier", &A::moveToSprintMultiplier)
        .Field("moveSpeedMultiplier", &A::moveSpeedMultiplier)
        .Field("animSpeedMultiplier", &A::animSpeedMultiplier)
        .Field("maxGlideAngle", &A::maxGlideAngle)
        .Field("fistsAttackSpeedMultipler", &A::fistsAttackSpeedMultipler)
        .Field("meleeWeaponAttackSpeedMultipler", &A::meleeWeaponAttackSpeedMultipler)
        .Field("useIKLook", &A::useIKLook)
        .Field("DebugLog", &A::DebugLog)
        .Field("SmashPrefab", &A::SmashPrefab)
        .Field("MainAnimator", &A::MainAnimator)
        .Field("CharacterModel", &A::CharacterModel)
        .Field("EnableClimbWalls", &A::EnableClimbWalls)
        .Field("useRope", &A::useRope)
        .Field("useSuperheroLandings", &A::useSuperheroLandings)
        .Field("UseSuperFly", &A::UseSuperFly)
        .Field("advancedSettings", &A::advancedSettings)
        .Field("useGravityMults", &A::useGravityMults)
        .Field("jumpGravityMultiplier", &A::jumpGravityMultiplier)
        .Field("fallGravityMultiplier", &A::fallGravityMultiplier)
        .Field("MaxFallSpeed", &A::MaxFallSpeed)
        .Field("jumpToFallSpeed", &A::jumpToFallSpeed)
        .Field("fallToGlideSpeed", &A::fallToGlideSpeed)
        .Field("MinHeightForGlide", &A::MinHeightForGlide)
        .Field("superheroAirSpeed", &A::superheroAirSpeed)
        .Field("superheroFastAirSpeed", &A::superheroFastAirSpeed)
        .Field("MaxHigh", &A::MaxHigh)
        .Field("OverHighDamagePerTic", &A::OverHighDamagePerTic)
        .Field("ObstaclesLayerMask", &A::ObstaclesLayerMask)
        .Field("ClimbingSpeed", &A::ClimbingSpeed)
        .Field("ClimbingForwardSpeed", &A::ClimbingForwardSpeed)
        .Field("JumpOffTheWallForce", &A::JumpOffTheWallForce)
        .Field("climbDotParameter", &A::climbDotParameter)
        .Field("ShootRopeButtons", &A::ShootRopeButtons)
        .Field("SprintButton", &A::SprintButton)
        .Field("WallsLayerMask", &A::WallsLayerMask)
        .Field("DragLayerMask", &A::DragLayerMask)
        .Field("DoNotShootThroughThisLayerMask", &A::DoNotShootThroughThisLayerMask)
        .Field("maxRopeXZDistance", &A::maxRopeXZDistance)
        .Field("ropeStartForce", &A::ropeStartForce)
        .Field("ropeForce", &A::ropeForce)
        .Field("flyStartDelay", &A::flyStartDelay)
        .Field("dragDelay", &A::dragDelay)
        .Field("rope", &A::rope)
        .Field("ropeExpandTime", &A::ropeExpandTime)
        .Field("ropeStraighteningTime", &A::ropeStraighteningTime)
        .Field("dragVerticalSpeedComponent", &A::dragVerticalSpeedComponent)
        .Field("targetOffset", &A::targetOffset)
        .Field("cooldownTime", &A::cooldownTime)
        .Field("StaminaCost", &A::StaminaCost)
        .Field("MaxAngleNearTheGround", &A::MaxAngleNearTheGround)
        .Field("SuperFlyDefaultSpeed", &A::SuperFlyDefaultSpeed)
        .Field("SuperFlyDefaultSprintSpeed", &A::SuperFlyDefaultSprintSpeed)
        .Field("KeepFlyingAfterRagdoll", &A::KeepFlyingAfterRagdoll)
        .Field("RDExpInvulOnFly", &A::RDExpInvulOnFly)
        .Field("RDCollInvulOnFly", &A::RDCollInvulOnFly)
        .Field("UseRopeWhileFlying", &A::UseRopeWhileFlying)
        .Field("FlyRotationLerpMult", &A::FlyRotationLerpMult)
        .Method("StartTweak", &A::StartTweak)
        .Method("ClimbStart", &A::ClimbStart)
        .Method("ClimbEnd", &A::ClimbEnd)
        .Method("Smash", &A::Smash)
        .Method("ExitAnimStart", &A::ExitAnimStart)
        .Method("ExitAnimEnd", &A::ExitAnimEnd)
        .Method("ExitAnimEndDelay", &A::ExitAnimEndDelay)
        .Method("NotAnimatedGetInOutVehicle", &A::NotAnimatedGetInOutVehicle)
        .Method("RopeFlyReshoot", &A::RopeFlyReshoot);
}

}  // namespace DunorGame::Character::CharacterController
