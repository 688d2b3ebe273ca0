/*
 * Holds the plain data the animation controller works from: the movement state that selects its
 * behaviour, the look-at weights and the designer's tuning. Nothing here has logic; the defaults
 * apply until a level overrides them.
 */
#pragma once

#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicMaterial.h"
#include "game/characters/animation/AttackState.h"

namespace DunorGame::Character::CharacterController {

enum class AnimState {
    Move = 0,
    MoveAim = 1,
    Crouch = 2,
    Death = 3,
    Obstacle = 4,
    Jump = 5,
    WallClimb = 6,
    GetInOutVehicle = 7,
    Fly = 8,
    FlyAim = 9,
};

// OnAnimatorIK hands these to the animator as one set, so a pose's weights change together.
struct LookAtWeights {
    float weight = 1;
    float bodyWeight = 0.2f;
    float headWeight = 2.5f;
    float eyesWeight = 0;
    float clampWeight = 0.5f;
};

// The tuning a level designer sets on the controller.
struct AdvancedSettings {
    float stationaryTurnSpeed = 180;  // degrees per second
    float movingTurnSpeed = 360;
    float headLookResponseSpeed = 2;
    float crouchHeightFactor = 0.6f;
    float crouchChangeSpeed = 4;
    float autoTurnThresholdAngle = 100;  // degrees
    float autoTurnSpeed = 2;
    engine::Ref<engine::PhysicMaterial> zeroFrictionMaterial;
    engine::Ref<engine::PhysicMaterial> highFrictionMaterial;
    float jumpRepeatDelayTime = 0.25f;  // seconds
    float runCycleLegOffset = 0.2f;
    // By default all layers count as ground.
    engine::LayerMask GroundLayerMask = engine::LayerMask::All();
    float groundStickyEffect = 1;
    float climbVelocityLow = 1;
    float climbVelocityMedium = 1;
    float climbVelocityHigh = 1;
    float wallClimbDistanceLow = 0.6f;
    float wallClimbDistanceMedium = 0.6f;
    float wallClimbDistanceHigh = 0.6f;
    // One set per situation: idle, aiming or ready to attack, and the same during super flight.
    // OnAnimatorIK picks one each pass.
    LookAtWeights IdlelookAtWeights;
    LookAtWeights AimlookAtWeights;
    LookAtWeights FlyAimlookAtWeights;
    float DefaultSpeedMult = 1;
    float UnderWaterSpeedMult = 0.5f;
};

}  // namespace DunorGame::Character::CharacterController
