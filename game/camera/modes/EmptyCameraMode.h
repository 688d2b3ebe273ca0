#pragma once

#include "game/camera/manager/CameraMode.h"

namespace DunorGame::CameraSystem {

// Leaves the camera where the blend puts it.
class EmptyCameraMode : public CameraMode {
  public:
    CameraSystem::Type Type() const override { return CameraSystem::Type::None; }
    void Init() override;

    static void Register(engine::TypeRegistry& r);
};

}  // namespace DunorGame::CameraSystem
