// Super flight: starting and ending it with the player's fly state, steering from the camera, the flight
// speeds from the stats, the wall slide and the level flight near the ground and water.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/StatsList.h"
#include "game/characters/animation/AnimationController.h"
#include "game/characters/player/Player.h"
#include "game/characters/sensing/SurfaceSensor.h"

namespace DunorGame::Character::CharacterController {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;
using Stats::StatsList;

namespace {
// Lower limit for a squared length before dividing by it.
constexpr float kMinFloat = 1.17549435e-38f;
constexpr int kCapsuleAlongY = 1;
constexpr int kCapsuleAlongZ = 2;

// Used by both collision callbacks, so a contact is recorded and cleared for the same layers.
bool OnStaticLayer(const engine::Collision& collision) {
    const engine::GameObject* go =
        collision.collider ? collision.collider->GetGameObject() : collision.gameObject;
    if (!go) return false;
    const int layer = go->Layer();
    return layer == engine::Layers::NameToLayer("ComplexStaticObject") ||
           layer == engine::Layers::NameToLayer("SimpleStaticObject");
}
}  // namespace

// Speeds are always rebuilt from the default values, so calling this again does not compound the
// multiplier. A default of 20 with a multiplier of 1.5 gives 30 forwards and 15 for backwards and
// strafing.
void AnimationController::UpdatePlayerStats() {
    if (!player) return;
    const Stats::StatsManager& stats = player->stats;
    meleeWeaponAttackSpeedMultipler = stats.GetStat(StatsList::MeleeWeaponAttackSpeed);
    const float mult = stats.GetStat(StatsList::SuperFlySpeedMult);
    SuperFlySpeed = SuperFlyDefaultSpeed * mult;
    SuperFlyBackwardsSpeed = SuperFlyStrafeSpeed = SuperFlySpeed * 0.5f;
    SuperFlySprintSpeed = SuperFlyDefaultSprintSpeed * mult;
}

// Compares the player's default move state with IsSuperFlying and acts only when they differ, so
// it can be called every step. Drag and the invulnerability switches set at the start are undone
// at the end.
void AnimationController::StartStopSuperFly() {
    if (!UseSuperFly || !player) return;
    const bool wantsFlight = player->defMoveState == MoveState::Fly;
    // Gliding ends before flight begins, so the two modes do not overlap.
    if (wantsFlight && _gliding) SetGliding(false);
    if (wantsFlight && !IsSuperFlying) {
        if (rbody) rbody->SetDrag(1);
        if (RDCollInvulOnFly) player->SetRDCollInvul(true);
        if (RDExpInvulOnFly) player->SetRDExpInvul(true);
        IsSuperFlying = true;
    } else if (!wantsFlight && IsSuperFlying) {
        if (rbody) rbody->SetDrag(defaultDrag);
        if (RDCollInvulOnFly) player->SetRDCollInvul(false);
        if (RDExpInvulOnFly) player->SetRDExpInvul(false);
        IsSuperFlying = false;
        engine::Transform* t = GetTransform();
        // Flight can leave the body pitched. Only the heading is kept, so the character comes out
        // upright.
        const Quaternion level = Quaternion::Euler(0, t->Rotation().EulerAngles().y, 0);
        t->SetRotation(level);
        if (rbody) rbody->SetRotation(level);
        // Sprinting lays the capsule along the body, so a flight that ends in a sprint has to
        // stand it up again.
        if (capsule && capsule->Direction() != kCapsuleAlongY) {
            capsule->SetDirection(kCapsuleAlongY);
            capsule->SetCenter({0, 1, 0});
        }
    }
}

bool AnimationController::NearGroundOrWater() const {
    if (AnimOnGround) return true;
    const SurfaceSensor* sensor = player ? player->Sensor() : nullptr;
    return sensor && (sensor->AboveWater() || sensor->InWater());
}

// Works in order: drop stale wall contact, turn from the look input, limit pitch near ground or
// water, bend the direction along a wall, then write rotation, capsule and velocity. Without a
// body it stops after the transform and capsule.
void AnimationController::SuperFlyMovement(const Vector3& lookDelta) {
    engine::Transform* t = GetTransform();
    const float dt = Dt();
    const Quaternion startRotation = t->Rotation();
    SetGravity(false);
    // A collider that was removed or switched off may send no exit, and its normal would keep the
    // character sliding along nothing.
    if (!touchedStatic_ || !touchedStatic_->IsActiveAndEnabled()) collisionNormal = Vector3::Zero();
    flyNearWalls = collisionNormal.SqrMagnitude() > 0;
    Vector3 c = cameraTransform ? cameraTransform->Forward() : t->Forward();
    const bool aiming = input.AttackState && input.AttackState->Aim;

    Quaternion yawTurn = Quaternion::Identity();
    Quaternion pitchTurn = Quaternion::Identity();
    // Sprinting steers pitch only, and otherwise yaw only. The angles take z as forward: an x and
    // z of 1 give 45 degrees, which smoothing at a step of 0.02 cuts to 9.
    if (input.sprint) {
        float a = std::atan2(lookDelta.y, lookDelta.z) * Mathf::Rad2Deg;
        if (input.smoothAimRotation) a *= dt * 10;
        pitchTurn = Quaternion::AngleAxis(-a, Vector3::Right());
    } else if (std::fabs(input.inputMove.y) >= 0.1f || std::fabs(input.inputMove.x) >= 0.1f || aiming) {
        float a = std::atan2(lookDelta.x, lookDelta.z) * Mathf::Rad2Deg;
        if (input.smoothAimRotation) a *= dt * 10;
        yawTurn = Quaternion::AngleAxis(a, Vector3::Up());
    }
    const Vector3 euler = (startRotation * yawTurn * pitchTurn).EulerAngles();
    float pitch = euler.x;
    const float yaw = euler.y;

    const bool nearGround = NearGroundOrWater();
    if (nearGround) {
        // Read in 0..360, a nose-up pitch is large, so it too comes out at the limit.
        pitch = std::min(pitch, MaxAngleNearTheGround);
        // Level the view direction when moving forwards, so looking down does not drive the
        // character into the surface.
        if (c.y < 0 && input.inputMove.y > 0) c.y = 0;
    }
    const SurfaceSensor* sensor = player ? player->Sensor() : nullptr;
    // Floats the body towards the surface gradually: with a step of 0.02, 4% of the remaining
    // height per step.
    if (sensor && sensor->InWater() && rbody) {
        Vector3 p = rbody->Position();
        p.y = Mathf::Lerp(p.y, sensor->CurrWaterSurfaceHeight(), Mathf::Clamp01(2 * dt));
        rbody->SetPosition(p);
    }

    Quaternion targetRotation;
    if (flyNearWalls) {
        turnAnimMult = -1;
        if (DebugLog) engine::Log::Info("NearWalls", this);
        const Vector3 n = collisionNormal;
        const float d = Vector3::Dot(c, n);
        // Removes the part of the direction that points into the wall. For c = (0.6, 0, 0.8) and n
        // = (0, 0, -1), d is -0.8, which leaves (0.6, 0, 0), normalised to (1, 0, 0). Moving away
        // from the wall needs no change.
        if (d < 0 && input.inputMove.y > 0) {
            const float nn = n.SqrMagnitude();
            if (nn >= kMinFloat) c = c - n * (d / nn);
            c = c.Magnitude() < 1e-5f ? Vector3::Zero() : c.Normalized();
        }
        targetRotation = startRotation;
    } else {
        turnAnimMult = 1;
        targetRotation = Quaternion::Euler(pitch, yaw, 0);
    }

    float speed = 0;
    float strafeSpeed = 0;
    // Normal flight stays upright and eases towards the yaw alone. Sprinting takes the full target
    // rotation and lays the capsule flat to match the body.
    if (!input.sprint) {
        speed = input.inputMove.y < 0 ? SuperFlyBackwardsSpeed : SuperFlySpeed;
        strafeSpeed = SuperFlyStrafeSpeed;
        t->SetRotation(
            Quaternion::Lerp(t->Rotation(), Quaternion::Euler(0, yaw, 0), dt * FlyRotationLerpMult));
        if (capsule) {
            capsule->SetDirection(kCapsuleAlongY);
            capsule->SetCenter({0, 1, 0});
        }
    } else {
        speed = SuperFlySprintSpeed;
        t->SetRotation(targetRotation);
        if (capsule) {
            capsule->SetDirection(kCapsuleAlongZ);
            capsule->SetCenter({0, 0.55f, 0});
        }
    }
    if (!rbody) return;
    rbody->SetRotation(t->Rotation());
    // With no move input the velocity is left as it is, and the drag set at the start of flight
    // slows the body.
    if (std::fabs(input.inputMove.y) < 0.1f && std::fabs(input.inputMove.x) < 0.1f) return;
    if (!input.sprint) {
        const Vector3 right = cameraTransform ? cameraTransform->Right() : t->Right();
        rbody->SetVelocity(c * (forwardAmount * speed) + right * (strafeAmount * strafeSpeed));
    } else if (nearGround) {
        rbody->SetVelocity(c * (forwardAmount * speed));
    } else {
        rbody->SetVelocity(t->Forward() * (forwardAmount * speed));
    }
}

// Handles two separate cases: a rope flight that meets a wall early, and a super flight that
// touches static scenery.
void AnimationController::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other =
        collision.collider ? collision.collider->GetGameObject() : collision.gameObject;
    if (ropeState == RopeShootState::Flying && other && LayerInLayerMask(other->Layer(), WallsLayerMask) &&
        collision.ContactCount() > 0) {
        const engine::ContactPoint& contact = collision.GetContact(0);
        // The real contact replaces the aimed point, because RopeFlyFinish places the character
        // from target.
        target.point = contact.point;
        target.normal = contact.normal;
        if (IsClimbAngle(target.normal))
            RopeFlyFinish();
        else
            RopeFlyCancel();
    }
    if (IsSuperFlying && OnStaticLayer(collision)) {
        const Vector3 i = collision.impulse;
        // The impulse direction serves as the wall normal. A negligible impulse gives zero, which
        // SuperFlyMovement reads as no wall.
        collisionNormal = i.Magnitude() < 1e-5f ? Vector3::Zero() : i.Normalized();
        touchedStatic_ = collision.collider;
    }
}

// Clears what OnCollisionEnter stored. Leaving an object on another layer does not end the wall
// slide.
void AnimationController::OnCollisionExit(const engine::Collision& collision) {
    if (IsSuperFlying && OnStaticLayer(collision)) {
        collisionNormal = Vector3::Zero();
        touchedStatic_ = nullptr;
    }
}

}  // namespace DunorGame::Character::CharacterController
