// The parts of wall climbing that the rope relies on, in their simplest form: which surfaces count as
// walls, the jump off one, and leaving the climb once no wall holds the character.
#include <cmath>

#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/animation/AnimationController.h"

namespace DunorGame::Character::CharacterController {

using engine::Vector3;

namespace {
constexpr float kClimbDot = 0.5f;  // steeper than 60 degrees
constexpr float kJumpOffForce = 500;
}  // namespace

bool AnimationController::IsClimbAngle(const Vector3& normal) const {
    return std::fabs(Vector3::Dot(Vector3::Up(), normal)) < kClimbDot;
}

void AnimationController::JumpOffTheWall() {
    animState = defAnimState;
    // The wall the rope brought the character to; the written velocity carries the push.
    if (rbody && rbody->Mass() > 0) velocity += target.normal * (kJumpOffForce / rbody->Mass());
}

void AnimationController::WallClimbCheck() {
    if (animState != AnimState::WallClimb) return;
    if (input.jump && target.normal.SqrMagnitude() > 0) {
        JumpOffTheWall();
        return;
    }
    if (AnimOnGround || !hasWall_) animState = AnimState::Move;
}

}  // namespace DunorGame::Character::CharacterController
