// The grapple rope's controller side: the rope step, the shot and its three outcomes, and the fly to a wall.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Window.h"
#include "game/camera/manager/CameraManager.h"
#include "game/camera/manager/CameraMode.h"
#include "game/characters/animation/AnimationController.h"
#include "game/characters/player/Player.h"
#include "game/characters/targeting/TargetManager.h"
#include "game/core/sound/PointSoundManager.h"
#include "game/weapons/controller/WeaponController.h"

namespace DunorGame::Character::CharacterController {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {
// Hits this close to the camera are the player's own surroundings, not targets.
constexpr float kMinHitDistance = 1;
// Compared with activateTimer, which grows by the fixed time step.
constexpr float kButtonDelay = 0.5f;

float Now() {
    return engine::Time::GameTime();
}
}  // namespace

void AnimationController::SetRopeActive(bool active) {
    ropeIsActive = active;
}

void AnimationController::PlayRopeSound() const {
    if (GlobalComponent::PointSoundManager::HasInstance())
        GlobalComponent::PointSoundManager::Instance()->PlaySoundAtPoint(
            GetTransform()->Position(), GlobalComponent::TypeOfSound::RopeShoot);
}

// A parabola that rises with distance, peaks at 50 and falls again: 10 gives 8, 50 gives 24 and
// 100 gives -1. Below about 1.01 and above about 98.99 the result is negative, so a caller must
// expect a reversed sign.
float AnimationController::ForceScale(float d) {
    return d - 0.01f * d * d - 1;
}

// Measured from the body when there is one, since the transform may differ from it during a
// physics step. Practically on the target it returns zero, so forces scaled by it vanish instead
// of dividing by zero.
Vector3 AnimationController::targetDirection() const {
    const Vector3 from = rbody ? rbody->Position() : GetTransform()->Position();
    const Vector3 d = target.point - from;
    return d.Magnitude() < 1e-5f ? Vector3::Zero() : d.Normalized();
}

float AnimationController::targetDistance() const {
    const Vector3 from = rbody ? rbody->Position() : GetTransform()->Position();
    return Vector3::Distance(from, target.point);
}

// Keeps the horizontal reach constant whatever the slope, so steep shots are longer. With a reach
// of 30, a level ray gets 30 and one 60 degrees up gets 30 / 0.5 = 60, both capped by farClip. The
// direction must have unit length for the sine to be right.
float AnimationController::RopeLength(const Vector3& direction, float farClip) const {
    // Rounding may put the cosine of a vertical ray above 1, and a vertical ray has no finite length.
    const float s = Mathf::Clamp(Vector3::Dot(Vector3::Up(), direction), -1.0f, 1.0f);
    const float c = std::cos(std::asin(s));
    const float length = c > 0 ? maxRopeXZDistance / c : std::numeric_limits<float>::infinity();
    return std::min(length, farClip);
}

// Runs one step of the rope: tidy up the last one, refresh camera and buttons, decide whether a
// request may start a shot, then run the handler of the current state. A state set by a handler is
// acted on in the next call.
void AnimationController::HandleRopeStage() {
    if (!_gliding && CharacterModel) CharacterModel->GetTransform()->SetLocalRotation(Quaternion::Identity());
    // An inactive rope may still carry an old state, as when RopeFlyStart ends against a wall.
    // Clearing it here matters because the Begin stages refuse to start from anything but Default.
    if (!ropeIsActive) ropeState = RopeShootState::Default;
    // Leaves the flight camera once, after landing or reaching a wall. The flag drops even without
    // a camera manager, so this is not retried every step.
    if (flyCameraEnabled && (AnimOnGround || animState == AnimState::WallClimb)) {
        if (CameraSystem::CameraManager* cm = CameraSystem::CameraManager::Instance()) {
            if (cm->ActivateModeOnStart) {
                CameraSystem::CameraMode* mode = cm->SetMode(cm->ActivateModeOnStart.Get(), false);
                if (mode && hasWall_) mode->SetCameraConfigMode("WallClimb");
            }
        }
        flyCameraEnabled = false;
    }
    HideShowButtons();
    const bool cooledDown = cooldownTime < Now() - cooldownStartTime;
    // A request wakes an idle rope only after the cooldown. A rope already active passes through
    // in either case, so its flight or drag continues without the button held.
    if (input.shootRope) {
        if (cooledDown && !ropeIsActive) {
            // The climb has to end before the shot, because ShootRope refuses drag targets while
            // the state is WallClimb.
            if (animState == AnimState::WallClimb) JumpOffTheWall();
            SetRopeActive(true);
        } else if (!cooledDown && !ropeIsActive) {
            return;
        }
    } else if (!ropeIsActive) {
        return;
    }
    switch (ropeState) {
        case RopeShootState::FlyStarting:
            RopeFlyStart();
            break;
        case RopeShootState::DragStarting:
            Drag();
            break;
        case RopeShootState::Flying:
            RopeFlying();
            break;
        case RopeShootState::Default:
            if (input.shootRope) ShootRope();
            break;
    }
}

// Shoot buttons need enough stamina for a shot and a state other than MoveAim; without a player,
// stamina counts as 0. They appear after a delay but vanish at once.
void AnimationController::HideShowButtons() {
    if (SprintButton) SprintButton->SetActive(!(ropeIsActive || animState == AnimState::WallClimb));
    const float stamina = player ? player->stats.stamina.Current : 0;
    if (StaminaCost <= stamina && animState != AnimState::MoveAim) {
        for (const engine::Ref<engine::GameObject>& button : ShootRopeButtons)
            ActivateObjectWithDelay(button.Get(), kButtonDelay);
    } else {
        for (const engine::Ref<engine::GameObject>& button : ShootRopeButtons)
            if (button) button->SetActive(false);
        // Losing the conditions restarts the wait, so a brief gain of stamina does not add up
        // towards showing the buttons.
        activateTimer = 0;
    }
}

// Has to be called every step to count up. With a fixed step of 0.02, one hidden button appears
// after about 25 calls. An object already shown returns early and leaves the timer alone.
void AnimationController::ActivateObjectWithDelay(engine::GameObject* object, float delay) {
    if (!object || object->ActiveSelf()) return;
    if (delay > activateTimer) {
        activateTimer += engine::Time::FixedDeltaTime();
    } else {
        object->SetActive(true);
        activateTimer = 0;
    }
}

// A missing or uninitialised animator counts as finished, so it cannot block the rope for good.
bool AnimationController::RopeAnimationsFinished() const {
    const engine::Animator* a = MainAnimator.Get();
    if (!a || !a->IsInitialized()) return true;
    const engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(BaseLayer);
    return !info.IsName("RopeDrag") && !info.IsName("Fail");
}

// Fires one shot with three outcomes: fly to a climbable wall, drag an object, or miss. Expects
// ropeState to be Default, since both Begin stages return early otherwise.
void AnimationController::ShootRope() {
    if (!RopeAnimationsFinished()) {
        SetRopeActive(false);
        ropeState = RopeShootState::Default;
        engine::Log::Info("ShootRopeCanceled", this);
        return;
    }
    // HandleRopeStage and RopeFlying test the cooldown before coming here, but RopeFlyReshoot does
    // not and relies on this check.
    if (!(cooldownTime < Now() - cooldownStartTime)) {
        // A refused shot must not leave the rope active: it would hold gravity off with nothing pulling.
        if (ropeIsActive) {
            SetRopeActive(false);
            ropeState = RopeShootState::Default;
        }
        return;
    }
    CameraSystem::CameraManager* cm = CameraSystem::CameraManager::Instance();
    engine::Camera* cam = cm ? cm->KandroCamera.Get() : nullptr;
    if (!cam) {
        engine::Log::Warning("ShootRope: no game camera to aim with", this);
        SetRopeActive(false);
        return;
    }
    // The cooldown starts only once a camera is found, so a shot that could not be aimed costs
    // nothing. A miss does pay the cooldown, though not the stamina, which the Begin stages
    // charge.
    cooldownStartTime = Now();
    // The screen centre is the fallback when there is no target manager.
    Vector3 aim{engine::Window::Width() * 0.5f, engine::Window::Height() * 0.5f, 0};
    if (TargetManager* tm = TargetManager::Instance()) aim = tm->RopeAimPosition();
    const engine::Ray ray = cam->ScreenPointToRay(aim);
    const Vector3 dir = ray.direction.Normalized();
    const float length = RopeLength(dir, cam->farClipPlane);
    const engine::LayerMask mask(WallsLayerMask.value | DragLayerMask.value |
                                 DoNotShootThroughThisLayerMask.value);
    std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(
        ray.origin, dir, length, mask, engine::QueryTriggerInteraction::UseGlobal);
    // The loop below takes the first usable hit and stops at a blocking layer, so its outcome
    // depends on this order.
    std::sort(hits.begin(), hits.end(), rayHitComparer);

    Vector3 flat{dir.x, 0, dir.z};
    // Only the heading is used, to keep the character upright. A vertical ray has no heading, and
    // the old facing stays.
    if (rbody && flat.SqrMagnitude() > 1e-10f) {
        const Quaternion facing = Quaternion::LookRotation(flat.Normalized(), Vector3::Up());
        rbody->SetRotation(facing);
        GetTransform()->SetRotation(facing);
    }

    for (const engine::RaycastHit& hit : hits) {
        engine::GameObject* go = hit.collider ? hit.collider->GetGameObject() : nullptr;
        if (!go) continue;
        // Tested before the tag and the distance, so a blocker ends the search even when it is
        // very close.
        if (LayerInLayerMask(go->Layer(), DoNotShootThroughThisLayerMask)) break;
        if (go->CompareTag("Player") || hit.distance < kMinHitDistance) continue;
        // Stored before the layer tests, so a hit that neither branch accepts still replaces the
        // previous target.
        target = hit;
        targetTransform_ = hit.collider->GetTransform();
        // The surface must be steep as well as on a wall layer: a normal with a y of 0.3 passes, a
        // floor with 1 does not. During super flight walls are never flown to.
        if (!IsSuperFlying && LayerInLayerMask(go->Layer(), WallsLayerMask) && IsClimbAngle(hit.normal) &&
            EnableClimbWalls) {
            // The flight aims at the shifted point while the rope is drawn to the real hit.
            target.point = target.point - targetOffset;
            if (rope) rope->ShootTarget(hit.point, ropeExpandTime, ropeStraighteningTime);
            BeginRopeFlyStage();
            PlayRopeSound();
            return;
        }
        if (LayerInLayerMask(go->Layer(), DragLayerMask) && animState != AnimState::WallClimb && !_gliding) {
            PlayRopeSound();
            // Kept relative to the object, so the rope's end can follow it as it moves.
            movingTargetOffset = hit.point - targetTransform_->Position();
            if (rope)
                rope->ShootMovingTarget(targetTransform_.Get(), movingTargetOffset, ropeExpandTime,
                                        ropeStraighteningTime);
            BeginDragStage();
            return;
        }
    }
    // Reached when nothing usable was hit or a blocker came first. The rope is shown at full
    // length and closed again at once, and the fail animation plays only on the ground or in super
    // flight.
    PlayRopeSound();
    if (rope) rope->ShootFail(dir, length, ropeExpandTime, ropeStraighteningTime);
    if ((AnimOnGround || IsSuperFlying) && MainAnimator) MainAnimator->SetTrigger(RopeFailHash);
    SetRopeActive(false);
    ropeState = RopeShootState::Default;
}

// Refusing any state but Default keeps one shot from charging stamina twice. startTime opens the
// wait that RopeFlyStart measures against flyStartDelay.
void AnimationController::BeginRopeFlyStage() {
    if (ropeState != RopeShootState::Default) return;
    SetGravity(false);
    if (player) player->stats.stamina.SetAmount(-StaminaCost);
    ropeState = RopeShootState::FlyStarting;
    startTime = Now();
    if (MainAnimator) MainAnimator->SetTrigger(ShootRopeFlyHash);
    // RopeFlying cancels while AnimOnGround is set, so a shot from the ground first lifts the
    // character off.
    if (AnimOnGround) {
        AnimOnGround = false;
        velocity.y = 10;
        JumpEvent.Invoke();
    }
}

// Unlike the flight stage, this leaves gravity and velocity alone, as it is the target that gets
// pulled.
void AnimationController::BeginDragStage() {
    if (ropeState != RopeShootState::Default) return;
    if (player) player->stats.stamina.SetAmount(-StaminaCost);
    ropeState = RopeShootState::DragStarting;
    startTime = Now();
    if (MainAnimator) MainAnimator->SetTrigger(ShootRopeDragHash);
}

// Waits out flyStartDelay, then either begins the climb directly or launches the character.
void AnimationController::RopeFlyStart() {
    if (Now() - startTime < flyStartDelay) return;
    // Already at a wall there is nothing to fly to. The trigger is withdrawn so that an unused one
    // cannot start the fly animation later.
    if (hasWall_) {
        if (MainAnimator) MainAnimator->ResetTrigger(ShootRopeFlyHash);
        animState = AnimState::WallClimb;
        if (rope) rope->Disable();
        SetRopeActive(false);
        return;
    }
    // Clearing old motion first makes the launch speed depend on the impulse alone: a start force
    // of 1000 on a mass of 80 gives 12.5 units per second.
    velocity = Vector3::Zero();
    if (rbody) rbody->SetVelocity(Vector3::Zero());
    if (CameraSystem::CameraManager* cm = CameraSystem::CameraManager::Instance())
        if (cm->CameraModeOnFly) cm->SetMode(cm->CameraModeOnFly.Get(), true);
    flyCameraEnabled = true;
    // The step writes the working velocity into the body afterwards, so the impulse goes through it.
    if (rbody && rbody->Mass() > 0) velocity += targetDirection() * (ropeStartForce / rbody->Mass());
    ropeState = RopeShootState::Flying;
}

// Each step turns to the target, pulls towards it, and then looks for an end: landing, a wall or a
// jump cancels, closeness finishes, and a new request shoots again.
void AnimationController::RopeFlying() {
    engine::Transform* t = GetTransform();
    if ((target.point - t->Position()).SqrMagnitude() > 1e-10f) {
        t->LookAt(target.point);
        if (rbody) rbody->SetRotation(t->Rotation());
    }
    if (rbody) rbody->AddForce(targetDirection() * ropeForce);
    if (weaponController) weaponController->InitWeapon(std::string("Fist"));
    const Vector3 bodyVelocity = rbody ? rbody->Velocity() : velocity;
    const Vector3 at = rbody ? rbody->Position() : t->Position();
    // Once above the target, upward speed is dropped so the pull does not carry the character
    // further over it.
    if (target.point.y < at.y && bodyVelocity.y > 0) velocity = {bodyVelocity.x, 0, bodyVelocity.z};
    if (AnimOnGround || hasWall_ || input.jump) {
        RopeFlyCancel();
        return;
    }
    // The arrival distance is what the body covers in ten steps, so it grows with speed: at 20
    // units per second and a step of 0.02 it is 4 units. A fixed small distance could be skipped
    // at high speed.
    if (targetDistance() < bodyVelocity.Magnitude() * Dt() * 10) {
        RopeFlyFinish();
    } else if (input.shootRope && cooldownTime < Now() - cooldownStartTime) {
        // Back to Default first, or the Begin stages would ignore the new hit.
        ropeState = RopeShootState::Default;
        ShootRope();
    }
}

// Snaps the character half a unit out from the target along its normal, facing the surface, and
// starts the climb. It reads target, so OnCollisionEnter fills in the contact before calling it.
void AnimationController::RopeFlyFinish() {
    velocity = Vector3::Zero();
    if (rbody) rbody->SetVelocity(Vector3::Zero());
    animState = AnimState::WallClimb;
    SetRopeActive(false);
    ropeState = RopeShootState::Default;
    const Vector3 at = target.point + target.normal * 0.5f;
    const Vector3 facing = -target.normal;
    const Quaternion r = facing.SqrMagnitude() > 1e-10f ? Quaternion::LookRotation(facing, Vector3::Up())
                                                        : GetTransform()->Rotation();
    GetTransform()->SetPositionAndRotation(at, r);
    // The body gets the same pose as the transform, so the two do not disagree after the jump in
    // position.
    if (rbody) {
        rbody->SetPosition(at);
        rbody->SetRotation(r);
    }
    if (rope) rope->Disable();
}

// Stands the character upright again, since RopeFlying tilted it towards the target, and closes
// the rope. The velocity is not touched, so momentum carries on.
void AnimationController::RopeFlyCancel() {
    Vector3 forward = rbody ? rbody->Rotation() * Vector3::Forward() : GetTransform()->Forward();
    forward.y = 0;
    if (forward.SqrMagnitude() > 1e-10f) {
        const Quaternion r = Quaternion::LookRotation(forward.Normalized(), Vector3::Up());
        GetTransform()->SetRotation(r);
        if (rbody) rbody->SetRotation(r);
    }
    SetRopeActive(false);
    ropeState = RopeShootState::Default;
    if (rope) rope->Disable();
}

// The state has to be Default before the shot. If the cooldown refuses it, ShootRope also closes
// the rope.
void AnimationController::RopeFlyReshoot() {
    ropeState = RopeShootState::Default;
    ShootRope();
}

}  // namespace DunorGame::Character::CharacterController
