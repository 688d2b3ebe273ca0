#pragma once

#include "engine/core/Ref.h"
#include "game/camera/manager/CameraMode.h"

namespace DunorGame::CameraSystem {

// The gun-shop camera: glides each frame a fixed fraction of the way to a viewpoint beside the shown
// weapon. It has no configuration.
class ShopCameraMode : public CameraMode {
  public:
    // Fraction of the remaining way per frame (not scaled by the frame time).
    float CameraSpeed = 0.01f;
    engine::Ref<engine::GameObject> positionFinder;

    CameraSystem::Type Type() const override { return CameraSystem::Type::Shop; }
    void Init() override;
    void SetCameraTarget(engine::Transform* target) override;
    void SetCameraConfigMode(const std::string&) override {}
    void GameUpdate() override;

    static void Register(engine::TypeRegistry& r);

  private:
    void PrepareViewpoint();
};

}  // namespace DunorGame::CameraSystem
