#pragma once

#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collision.h"
#include "game/characters/abilities/rope/Rope.h"

namespace DunorGame::Character::CharacterController {

// The grapple rope's settings and working state on the animation controller.
struct RopeAbility {
    std::vector<engine::Ref<engine::GameObject>> ShootRopeButtons;
    engine::Ref<engine::GameObject> SprintButton;
    engine::LayerMask WallsLayerMask;
    engine::LayerMask DragLayerMask;
    engine::LayerMask DoNotShootThroughThisLayerMask;
    float maxRopeXZDistance = 100;
    float ropeStartForce = 1000;  // N·s
    float ropeForce = 800;        // N
    float startTime = 0;
    float flyStartDelay = 0.4f;
    float dragDelay = 0.5f;
    engine::RaycastHit target;
    engine::Ref<RopeNamespace::Rope> rope;
    float ropeExpandTime = 0.2f;
    float ropeStraighteningTime = 0.2f;
    float dragVerticalSpeedComponent = 5;
    engine::Vector3 targetOffset{0, 1, 0};
    float cooldownTime = 1;
    // No shot yet: the first one is never held back.
    float cooldownStartTime = -std::numeric_limits<float>::infinity();
    float StaminaCost = 0;
    engine::Vector3 movingTargetOffset;
    float activateTimer = 0;
};

}  // namespace DunorGame::Character::CharacterController
