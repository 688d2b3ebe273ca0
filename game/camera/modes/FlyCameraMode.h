#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/camera/manager/CameraMode.h"
#include "game/input/manager/InputFilter.h"

namespace DunorGame::CameraSystem {

// The camera of gliding and rope flight: the driving camera's orbit, collision, speed pull-back and
// accelerating turn to the direction of travel, but pitched along the character's smoothed flight
// direction, with the travel velocity measured every frame.
class FlyCameraMode : public CameraMode {
  public:
    bool LerpFromLastPos = true;
    bool dbgRing = false;
    bool rotationInput = false;
    float rotationInputTimeout = 0;
    float rotX = 0;
    float rotY = 0;
    engine::Vector3 targetVelocity;
    float collisionDistance = 0;
    float rollbackDistance = 0;
    float currCollisionTargetDist = 0;
    float collisionTargetDist = 0;
    float collisionTargetVelocity = 0;
    engine::Vector3 targetPos;
    engine::Vector3 lastTargetPos;
    engine::Vector3 springVelocity;
    engine::Ref<engine::GameObject> debugRing;
    float activateTimeout = 0;
    float resetTimeout = 0;
    InputSystem::PositionFilter targetFilter{10, 1};
    InputSystem::PositionFilter velocityFilter{10, 1};
    bool autoCameraVelocityTurn = false;
    // Degrees per second.
    float autoRotSpeed = 0;

    CameraSystem::Type Type() const override { return CameraSystem::Type::Fly; }
    void Init() override;
    void OnActivate() override;
    void Reset() override { activateTimeout = 1; }
    void GameUpdate() override;
    void FixedStepUpdate() override;
    void PostUpdate() override;

    // The pitch of the smoothed direction of travel, degrees 0..360 as the rotation's Euler x reads.
    float TravelPitch() const;

    static void Register(engine::TypeRegistry& r);

  private:
    void RotateCamera();
    void UpdateDistance();
    engine::Vector3 GetOffsetPos() const;
    void UpdateDir();
    void UpdateAutoReset();
    void UpdateCollision();
    float Param(const char* name) const;
    float TargetHeading() const;
};

}  // namespace DunorGame::CameraSystem
