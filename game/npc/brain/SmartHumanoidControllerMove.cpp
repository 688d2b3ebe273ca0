// The combat brain's movement: path steering, fleeing, the obstacle sidestep, the friendly-fire
// strafe and the record handed to the body.
#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/characters/damage/HitEntity.h"
#include "game/npc/brain/SmartHumanoidController.h"

namespace DunorGame::Enemy {

using engine::Vector3;

namespace {

// Size of the sideways input during a strafe; the sign picks the side.
constexpr float kStrafeInput = 1;

}  // namespace

// Feeds the direction's ground part into velocityFilter and returns the filtered value as a level
// unit vector, so height is dropped. Each call adds a sample, which makes the result depend on
// earlier calls, whichever direction they were for.
Vector3 SmartHumanoidController::SmoothVelocityVector(const Vector3& v) {
    velocityFilter.AddSample({v.x, v.z});
    const engine::Vector2 f = velocityFilter.GetValue();
    return Vector3{f.x, 0, f.y}.Normalized();
}

// While evadeTimer runs, the stashed direction replaces `v`, so the body holds its sidestep
// instead of swinging back at once. A blocked front adds a full sideways vector and restarts the
// timer: heading (0,0,1) with right (1,0,0) becomes about (0.71,0,0.71). If still blocked, the
// stash itself is bent again, to about (0.92,0,0.38). With both sides blocked it goes right.
Vector3 SmartHumanoidController::CalculateMoveVectorWithObstaclesAvoid(Vector3 v, bool resetEvade,
                                                                       float evadeTime) {
    if (evadeTimer > 0) {
        // A near-zero stash counts as empty, so the first direction seen while the timer runs is
        // adopted.
        if (stashedMoveVector.SqrMagnitude() < 1e-10f)
            stashedMoveVector = v;
        else
            v = stashedMoveVector;
        // ProceedMove can call this twice in a frame, when fleeing with a path; the flag lets just
        // the first call spend the frame's time.
        if (resetEvade && !evadeLoweredThisFrame_) {
            evadeLoweredThisFrame_ = true;
            evadeTimer -= engine::Time::DeltaTime();
            if (evadeTimer <= 0) stashedMoveVector = Vector3::Zero();
        }
    }
    if (frontBlocked) {
        const Vector3 right = rootTransform->Right();
        if (leftBlocked || !rightBlocked)
            v = v + right;
        else
            v = v - right;
        v = v.Normalized();
        stashedMoveVector = v;
        evadeTimer = evadeTime;
    }
    return v;
}

// Later steps override earlier ones: path steering first, then flight from the target, then the
// strafe, and the record is filled from whatever is left.
void SmartHumanoidController::ProceedMove() {
    if (!IsInited || !rootTransform) return;
    const Vector3 up = Vector3::Up();
    const Vector3 at = rootTransform->Position();
    const float dt = engine::Time::DeltaTime();
    engine::NavMeshAgent* agent = NavMeshAgent.Get();
    Character::HitEntity* target = enemyTarget.Get();

    Vector3 dir = Vector3::Zero();
    Vector3 look;
    float targetSpeed = 0;
    if (moveToDestination) {
        if (agent && agent->HasPath()) {
            dir = SmoothVelocityVector((SteeringTarget() - at).Normalized());
            if (!attackEnemy) dir = CalculateMoveVectorWithObstaclesAvoid(dir, true, EvadeTime);
            look = at + dir + up * TargetHeightOffset;
            targetSpeed = moveSpeed;
        } else {
            look = at + rootTransform->Forward() + up * TargetHeightOffset;
        }
        // Fleeing replaces the path's direction with the one straight away from the target, and
        // needs no path.
        if (currentActionState == ActionState::RunOut && target) {
            dir = SmoothVelocityVector((at - target->GetTransform()->Position()).Normalized());
            dir = CalculateMoveVectorWithObstaclesAvoid(dir, true, RunOutEvadeTime);
            look = at + dir + up * TargetHeightOffset;
            targetSpeed = moveSpeed;
        }
    } else {
        if (agent && agent->IsActiveAndEnabled() && agent->IsOnNavMesh()) agent->SetIsStopped(true);
        look = enemyTargetPosition + up * TargetHeightOffset;
        // targetSpeed stays zero here, so smoothedSpeed eases out while CamMove keeps a tiny
        // length towards the target. moveSpeed is a member, so the small value outlasts this call.
        if (target) {
            dir = (enemyTargetPosition - at).Normalized();
            // Barely moving: the body turns on the spot to face the target.
            moveSpeed = 0.01f;
        }
    }

    float sideways = 0;
    if (strafeTimer > 0) {
        dir = (enemyTargetPosition - at).Normalized();
        // Away from a blocked right side, else to the right; still facing the target.
        sideways = rightBlocked && !leftBlocked ? -kStrafeInput : kStrafeInput;
        targetSpeed = 0;
        strafeTimer -= dt;
    }
    // Covers a fraction of the remaining gap per call. With LerpMult 5 and a 0.02 s frame the
    // fraction is 0.1, so from 0 towards 4 it goes 0.4, then 0.76. The clamp keeps a long frame
    // from overshooting.
    smoothedSpeed += (targetSpeed - smoothedSpeed) * std::clamp(LerpMult * dt, 0.0f, 1.0f);

    input.CamMove = dir * moveSpeed;
    input.InputMove = Vector3{sideways, smoothedSpeed, sideways};
    input.LookPos = look;
    input.SmoothAimRotation = true;
    input.AimTurn = true;
    input.AttackState = currentAttackState;
    if (SmartHumanoidAnimationController* body = AnimationController.Get()) body->Move(input);
    DropSensorStatus();
}

}  // namespace DunorGame::Enemy
