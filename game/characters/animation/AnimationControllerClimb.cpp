// Vaulting low obstacles and climbing walls.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/manager/CameraManager.h"
#include "game/camera/manager/CameraMode.h"
#include "game/characters/animation/AnimationController.h"
#include "game/characters/helpers/Tweener.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/obstacles/ClimbingSensors.h"
#include "game/characters/player/Player.h"
#include "game/weapons/controller/WeaponController.h"

namespace DunorGame::Character::CharacterController {

using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kObstacleSearchDistance = 3;
constexpr float kFaceObstacleTime = 0.3f;  // s
constexpr float kLiftOverTopTime = 0.2f;   // s
// How far past the top sensor the lift carries the body, so that it stands on the top, not its edge.
constexpr float kLiftForward = 1 / 1.5f;
constexpr float kVaultTopLift = 0.1f;
}  // namespace

ClimbingSensors* AnimationController::climbingSensors() const {
    return climbingSensors_.Get();
}

// Starts a vault over a low or medium obstacle; other results change nothing but the obstacle
// record. The Obstacle state makes AnimOnGroundCheck return early, and ClimbRootMotion holds the
// body back until ClimbStart sets startClimbEvent. ClimbEnd then restores the state, gravity and
// capsule.
void AnimationController::CheckForObstacles() {
    if (!CanClimb()) return;
    engine::Transform* t = GetTransform();
    obstacle = ObstacleHelper::FindObstacle(t->Position(), t->Forward(), kObstacleSearchDistance,
                                            MaxmaxHeightObstacle, ObstaclesLayerMask);
    if (obstacle.Type != ObstacleType::ObstacleLow && obstacle.Type != ObstacleType::ObstacleMedium) return;
    startClimbEvent = false;
    climbTrigger = true;
    animState = AnimState::Obstacle;
    if (obstacle.Type == ObstacleType::ObstacleMedium) {
        climbVelocity = advancedSettings.climbVelocityMedium;
        climbTriggerHash = ClimbMediumHash;
    } else {
        climbVelocity = advancedSettings.climbVelocityLow;
        climbTriggerHash = ClimbLowHash;
    }
    // Just the yaw is kept, so a leaning wall does not tip the body: the normal (0, 0, -1) gives a
    // look direction of (0, 0, 1) and a yaw of 0.
    const float yaw = Quaternion::LookRotation(obstacle.WallNormal * -1.0f).EulerAngles().y;
    if (Tweener* tweener = Tweener::Instance())
        tweener->RotateTo(t, Quaternion::Euler(0, yaw, 0), kFaceObstacleTime, nullptr);
}

// The capsule goes off so that it cannot catch on the obstacle while ClimbRootMotion moves the
// transform through its edge. ClimbEnd has to follow, or the body is left without gravity or
// capsule.
void AnimationController::ClimbStart() {
    startClimbEvent = true;
    SetGravity(false);
    if (capsule) capsule->SetEnabled(false);
}

void AnimationController::ClimbEnd() {
    startClimbEvent = false;
    animState = defAnimState;
    SetGravity(true);
    if (capsule) capsule->SetEnabled(true);
}

void AnimationController::SetHasWall(bool v) {
    if (v == hasWall_) return;
    hasWall_ = v;
    if (CameraSystem::CameraManager* cm = CameraSystem::CameraManager::Instance())
        if (CameraSystem::CameraMode* mode = cm->GetCameraMode())
            mode->SetCameraConfigMode(v ? "WallClimb" : "Default");
}

void AnimationController::WallClimbCheck() {
    if (AnimOnGround)
        SetHasWall(false);
    else
        CheckClimbSensors();
    if (animState != AnimState::WallClimb) return;
    // A zero WallNormal means FaceWall has found no climbable contact, so there is no direction to
    // push in and the jump is not taken.
    if (input.jump && !WallNormal.Equals(Vector3::Zero())) {
        JumpOffTheWall();
        return;
    }
    if (AnimOnGround || !hasWall_) animState = AnimState::Move;
}

// Tries three outcomes in order: a jump while rising beside a wall puts the weapon away, a climber
// at the top is lifted over it, and otherwise an airborne body at a wall starts or keeps climbing.
// The first two return early, so they cannot set WallClimb on the same step.
void AnimationController::CheckClimbSensors() {
    bool shouldClimbToTop = false;
    if (ClimbingSensors* sensors = climbingSensors_.Get()) {
        bool wall = false;
        sensors->CheckWall(wall, shouldClimbToTop);
        SetHasWall(wall);
    }
    if (input.jump && hasWall_ && rbody && rbody->Velocity().y > 0) {
        // Hands free for the wall: whatever was held goes away.
        Character::Player* p = PlayerInteractionsManager::HasInstance()
                                   ? PlayerInteractionsManager::Instance().Player()
                                   : player.Get();
        if (p)
            if (Weapon::WeaponController* wc = p->WeaponController()) wc->InitWeapon(std::string("Fist"));
        return;
    }
    if (animState == AnimState::WallClimb && shouldClimbToTop && !tweening) {
        ClimbingSensors* sensors = climbingSensors_.Get();
        engine::Transform* top = sensors ? sensors->TopPoint.Get() : nullptr;
        engine::Transform* body = rbody ? rbody->GetTransform() : GetTransform();
        if (top) {
            tweening = true;
            const Vector3 target = body->TransformPoint(top->LocalPosition() + Vector3(0, 0, kLiftForward));
            // The lift ends after this call has returned, so the callback checks a Ref instead of
            // using a bare this. Until it clears tweening, no second lift or new climb can start.
            engine::Ref<AnimationController> self(this);
            Tweener::Instance()->MoveTo(body, target, kLiftOverTopTime, [self] {
                if (AnimationController* c = self.Get()) c->tweening = false;
            });
        }
        return;
    }
    if (hasWall_ && !AnimOnGround && !tweening && !input.jump && ropeState != RopeShootState::FlyStarting) {
        animState = AnimState::WallClimb;
        ropeState = RopeShootState::Default;
        SetGravity(false);
        // The raw stick is used instead of camMove: inputMove (0, 1) gives forwardAmount 1
        // whichever way the camera looks.
        strafeAmount = input.inputMove.x;
        forwardAmount = input.inputMove.y;
        if (rope && rope->RopeEnabled()) rope->Disable();  // a climber holds no rope
    }
}

void AnimationController::JumpOffTheWall() {
    animState = defAnimState;
    // With the sensors still active, CheckClimbSensors could find the same wall on the next step
    // and return the body to WallClimb.
    if (ClimbingSensors* sensors = climbingSensors_.Get()) sensors->DisableSensorsForJumpOffTheWall();
    if (!rbody) return;
    rbody->AddForce(WallNormal * JumpOffTheWallForce, engine::ForceMode::Impulse);
    // The impulse changes the body's velocity at once, and the step ends by writing the working
    // velocity into the body: carried there too, the push survives that write.
    if (rbody->Mass() > 0) velocity += WallNormal * (JumpOffTheWallForce / rbody->Mass());
}

// For a unit normal, the default 0.5 accepts surfaces within 30 degrees of vertical, leaning
// either way. A wall gives 0 and passes; a 45 degree slope gives about 0.71 and fails, as does a
// ceiling at 1.
bool AnimationController::IsClimbAngle(const Vector3& normal) const {
    return std::fabs(Vector3::Dot(Vector3::Up(), normal)) < climbDotParameter;
}

void AnimationController::FaceWall(const engine::Collision& collision) {
    if (animState != AnimState::WallClimb) return;
    reverseTurn = false;
    WallNormal = Vector3::Zero();
    for (const engine::ContactPoint& contact : collision.contacts) {
        // Contacts facing different ways mark a corner: normals (0, 0, -1) and (1, 0, 0) have a
        // dot product of 0, so reverseTurn is set. Their sum then turns the body diagonally into
        // the corner, and ClimbRootMotion stops pushing forward.
        if (!WallNormal.Equals(Vector3::Zero()) && Vector3::Dot(WallNormal, contact.normal) < 0.8f)
            reverseTurn = true;
        if (IsClimbAngle(contact.normal)) WallNormal += contact.normal;
    }
    if (WallNormal.Equals(Vector3::Zero()) || !hasWall_) return;
    WallNormal = WallNormal.Normalized();
    engine::Transform* body = rbody ? rbody->GetTransform() : GetTransform();
    body->SetRotation(Quaternion::LookRotation(WallNormal * -1.0f, Vector3::Up()));
}

void AnimationController::OnCollisionStay(const engine::Collision& collision) {
    FaceWall(collision);
}

void AnimationController::ClimbRootMotion(float dt) {
    engine::Animator* a = MainAnimator.Get();
    if (!a || !rbody) return;
    if (animState == AnimState::Obstacle && startClimbEvent) {
        engine::Transform* t = GetTransform();
        const Vector3 target = obstacle.WallPoint + Vector3::Up() * kVaultTopLift;
        // The smoothing time is dt * climbVelocity, so a larger climbVelocity makes a slower
        // vault: 0.02 s * 5 aims to arrive in about 0.1 s. obstacleVelocity carries the easing
        // from one call to the next.
        t->SetPosition(Vector3::SmoothDamp(t->Position(), target, obstacleVelocity, dt * climbVelocity,
                                           std::numeric_limits<float>::infinity(), dt));
    } else if (animState == AnimState::WallClimb) {
        engine::Transform* body = rbody->GetTransform();
        const Vector3 local = body->InverseTransformDirection(a->Velocity());
        // The clip supplies the sideways and vertical motion, while its forward part is replaced
        // by a steady push that keeps the body touching the wall, which FaceWall depends on. A
        // local (0.5, 1, 0.2) becomes (0.5, 1, 3), or (0.5, 1, 0) in a corner.
        rbody->SetVelocity(
            body->TransformDirection({local.x, local.y, reverseTurn ? 0 : ClimbingForwardSpeed}));
    }
}

}  // namespace DunorGame::Character::CharacterController
