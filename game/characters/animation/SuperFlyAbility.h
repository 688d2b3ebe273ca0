#pragma once

#include "engine/core/Vector3.h"

namespace DunorGame::Character::CharacterController {

// Super flight's settings and working state on the animation controller.
struct SuperFlyAbility {
    float MaxAngleNearTheGround = 5;  // degrees
    float SuperFlyDefaultSpeed = 10;
    float SuperFlyDefaultSprintSpeed = 30;
    float SuperFlySpeed = 10;
    float SuperFlyBackwardsSpeed = 5;
    float SuperFlyStrafeSpeed = 5;
    float SuperFlySprintSpeed = 30;
    bool KeepFlyingAfterRagdoll = true;
    bool RDExpInvulOnFly = false;
    bool RDCollInvulOnFly = false;
    bool UseRopeWhileFlying = false;
    float FlyRotationLerpMult = 10;
    // The static obstacle being touched in flight; zero when none.
    engine::Vector3 collisionNormal;
    float nearWallsLastChangeTime = 0;
};

}  // namespace DunorGame::Character::CharacterController
