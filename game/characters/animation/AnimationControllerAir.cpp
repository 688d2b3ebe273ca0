// Ground contact, jumps, falls, glides and landings of the animation controller.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/manager/CameraManager.h"
#include "game/characters/animation/AnimationController.h"
#include "game/characters/player/Player.h"

namespace DunorGame::Character::CharacterController {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kMinFloat = 1.17549435e-38f;
// The feet probe: from half a metre above the feet to 0.3 m below them. A deeper step down is a fall,
// which gravity closes faster than the stick would.
constexpr float kProbeLift = 0.5f;
constexpr float kProbeLength = 0.8f;
}  // namespace

// Takes the nearest hit outside the character's own hierarchy as the floor. When there is none,
// groundHeight_ keeps its old value, so StickToGround may rely on it just after a true result.
bool AnimationController::GroundBelow() {
    const Vector3 from = GetTransform()->Position() + Vector3::Up() * kProbeLift;
    std::vector<engine::RaycastHit> hits =
        engine::Physics::RaycastAll(from, Vector3::Down(), kProbeLength, advancedSettings.GroundLayerMask,
                                    engine::QueryTriggerInteraction::Ignore);
    std::sort(hits.begin(), hits.end(), rayHitComparer);
    for (const engine::RaycastHit& hit : hits) {
        if (hit.transform && hit.transform->IsChildOf(GetTransform())) continue;
        groundHeight_ = hit.point.y;
        return true;
    }
    return false;
}

// Settles ground contact from the working velocity and the probe, then gravity, gliding and the
// jump state. While rising at jumpPower * half or faster outside super flight, the probe is
// skipped: with jumpPower 12, a fresh jump stays airborne until it slows below 6, instead of
// landing on the floor it has just left.
void AnimationController::AnimOnGroundCheck() {
    if (animState == AnimState::Obstacle) return;
    if (PlayerSwims() && !ropeIsActive) {
        SetGravity(false);
        animState = AnimState::Move;
    }
    const bool wasOnGround = AnimOnGround;
    bool test = false;
    if (velocity.y < jumpPower * half) {
        AnimOnGround = false;
        if (!IsSuperFlying && !PlayerSwims()) SetGravity(true);
        test = true;
    } else if (IsSuperFlying) {
        AnimOnGround = false;
        test = true;
    }
    if (test) {
        AnimOnGround = GroundBelow();
        if (!AnimOnGround) {
            lastAirTime = engine::Time::GameTime();
            return;
        }
        // A landing jump is still in the Jump state here, so the snap is refused on this step. The
        // state then falls back to defAnimState, and if that is Move the next step can snap.
        if (ShouldStickToTheGround() && !IsSuperFlying) {
            StickToGround();
            SetGliding(false);
            SetGravity(false);
        }
        if (animState == AnimState::Jump) animState = defAnimState;
    }
    // The impact speed has to be read before HandleGroundedVelocities sets velocity.y to zero.
    if (!wasOnGround && AnimOnGround && !IsSuperFlying && OnFallImpactCallback)
        OnFallImpactCallback(std::fabs(velocity.y));
    if (!AnimOnGround) lastAirTime = engine::Time::GameTime();
}

void AnimationController::StickToGround() {
    if (!rbody || velocity.y > 0) return;
    engine::Transform* t = GetTransform();
    if (engine::Physics::Raycast(t->Position(), t->Forward(), 0.7f, advancedSettings.GroundLayerMask,
                                 engine::QueryTriggerInteraction::Ignore))
        return;
    const float sticky = advancedSettings.groundStickyEffect;
    // The body may move v * Dt() * sticky toward the floor. Supposing a sticky effect of 5 and a
    // 0.02 s step, a standing character 0.1 m off moves 0.1 * 0.02 * 5 = 0.01 m; at 0.25 m off, v
    // rises to 5 and the 0.5 m allowance closes the gap at once.
    float v = std::max(Vector3::Dot(velocity, rbody->Rotation() * Vector3::Forward()), 0.1f);
    const Vector3 body = rbody->Position();
    if (std::fabs(groundHeight_ - body.y) > 0.2f) v = std::max(v, sticky);
    const Vector3 target{t->Position().x, groundHeight_, t->Position().z};
    const Vector3 placed = Vector3::MoveTowards(body, target, v * Dt() * sticky);
    rbody->SetPosition(placed);
    const Quaternion yawOnly = Quaternion::Euler(0, rbody->Rotation().EulerAngles().y, 0);
    rbody->SetRotation(yawOnly);
    if (isPlayer) t->SetPositionAndRotation(placed, yawOnly);
}

bool AnimationController::ShouldStickToTheGround() const {
    switch (animState) {
        case AnimState::Jump:
        case AnimState::WallClimb:
        case AnimState::Fly:
        case AnimState::FlyAim:
            return false;
        default:
            return !ropeIsActive && !PlayerSwims();
    }
}

void AnimationController::HandleGroundedVelocities() {
    velocity.y = 0;
    if (input.camMove.Magnitude() < kMinFloat) velocity.x = velocity.z = 0;
    if (input.jump && CanJump()) {
        JumpEvent.Invoke();
        AnimOnGround = false;
        animState = AnimState::Jump;
        // With the default speeds, camMove (0.5, 0, 0) gives (3, 12, 0). The 12 also keeps
        // AnimOnGroundCheck from probing the floor right after takeoff.
        velocity = {input.camMove.x * airSpeed, jumpPower, input.camMove.z * airSpeed};
    }
    if (CharacterModel) CharacterModel->GetTransform()->SetLocalEulerAngles(Vector3::Zero());
}

bool AnimationController::CanJump() const {
    engine::Animator* a = MainAnimator.Get();
    if (!a || !a->GetCurrentAnimatorStateInfo(BaseLayer).IsName("Grounded")) return false;
    // Airborne steps renew lastAirTime, so the delay runs from the landing, not the previous
    // takeoff. Its initial minus infinity lets the first jump through.
    if (engine::Time::GameTime() <= lastAirTime + advancedSettings.jumpRepeatDelayTime) return false;
    return animState == AnimState::Move || animState == AnimState::Jump ||
           animState == AnimState::WallClimb || animState == AnimState::GetInOutVehicle;
}

void AnimationController::HandleAirborneVelocities() {
    // A rope holds the body up (it pulls along its own line), and so does a wall being climbed.
    SetGravity(!ropeIsActive && animState != AnimState::WallClimb);
    if (useGravityMults) {
        gravityMultiplier = animState == AnimState::Move ? fallGravityMultiplier : jumpGravityMultiplier;
    } else {
        // The share of the speed gap closed in one step: 0.02 s * airControl 2 = 0.04, so from
        // rest toward 6 m/s the first step gives 0.24.
        const float k = Mathf::Clamp01(Dt() * airControl);
        velocity.x = Mathf::LerpUnclamped(velocity.x, input.camMove.x * airSpeed, k);
        velocity.z = Mathf::LerpUnclamped(velocity.z, input.camMove.z * airSpeed, k);
    }
    if (gravityOn_ && rbody) {
        const Vector3 g = engine::Physics::Gravity();
        engine::Rigidbody* mainBody = rbody.Get();
        if (player && player->rigidbody) mainBody = player->rigidbody.Get();
        // Physics already applies g, so this adds just the difference: a multiplier of 1 adds
        // nothing, 2.5 adds 1.5 g.
        rbody->AddForce((g * gravityMultiplier - g) * mainBody->Mass());
    }
    if (!isPlayer || !rbody) return;
    velocity += rbody->Rotation() * Vector3::Forward() * 0.1f;
    const float vy = rbody->Velocity().y;
    // Leaving Jump also selects fallGravityMultiplier on later steps and lets
    // ShouldStickToTheGround accept the landing.
    if (vy < -jumpToFallSpeed && animState == AnimState::Jump) animState = AnimState::Move;
    SetGliding(vy < -fallToGlideSpeed && EnoughHeightForGlide());
    velocity.y = std::max(velocity.y, -MaxFallSpeed);
}

bool AnimationController::EnoughHeightForGlide() const {
    // The height is a condition for starting a glide, not for keeping one; a glide carries on
    // below MinHeightForGlide until the fall slows or the ground check ends it.
    if (_gliding) return true;
    std::vector<engine::RaycastHit> hits =
        engine::Physics::RaycastAll(GetTransform()->Position() + Vector3::Up() * 0.1f, Vector3::Down(),
                                    MinHeightForGlide, advancedSettings.GroundLayerMask);
    std::sort(hits.begin(), hits.end(), rayHitComparer);
    for (const engine::RaycastHit& hit : hits) {
        if (hit.transform && hit.transform->IsChildOf(GetTransform())) continue;
        if (hit.collider && !hit.collider->IsTrigger()) return false;
    }
    return true;
}

// Safe to repeat with the same value: the camera and flags change on a transition, while the
// horizontal velocity is rewritten on each gliding step.
void AnimationController::SetGliding(bool setGliding) {
    CameraSystem::CameraManager* cm = CameraSystem::CameraManager::Instance();
    if (setGliding) {
        if (!_gliding) {
            // A scene without a fly camera keeps its camera rather than losing every mode.
            if (cm && cm->CameraModeOnFly) cm->SetMode(cm->CameraModeOnFly.Get(), false);
            _gliding = true;
            flyCameraEnabled = true;
        }
        Vector3 forward = rbody ? rbody->Rotation() * Vector3::Forward() : GetTransform()->Forward();
        forward.y = 0;
        forward = forward.Normalized() * superheroAirSpeed;
        // Facing +z with the default speeds, a centred stick glides at 5 m/s, full forward at 5 +
        // 10 = 15, and full back at 5 - 10 = -5.
        velocity.x = forward.x + input.camMove.x * superheroFastAirSpeed;
        velocity.z = forward.z + input.camMove.z * superheroFastAirSpeed;
    } else if (_gliding) {
        if (cm && cm->ActivateModeOnStart) cm->SetMode(cm->ActivateModeOnStart.Get(), false);
        _gliding = false;
        flyCameraEnabled = false;
    }
}

}  // namespace DunorGame::Character::CharacterController
