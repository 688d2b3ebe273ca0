#pragma once

#include "game/camera/manager/CameraMode.h"

namespace DunorGame::CameraSystem {

// The death camera: circles the body slowly at a fixed downward pitch.
class DeadCameraMode : public CameraMode {
  public:
    float rotX = 0;
    float rotY = 0;
    // The heading step of the current frame, radians.
    float angle = 0;

    CameraSystem::Type Type() const override { return CameraSystem::Type::Dead; }
    void Init() override;
    void OnActivate() override;
    void PostUpdate() override;

    float TargetDistance() const { return targetDistance; }

    static void Register(engine::TypeRegistry& r);
};

}  // namespace DunorGame::CameraSystem
