#pragma once

#include "game/camera/config/ConfigClasses.h"
#include "game/camera/demomodes/DemoCameraMode.h"

namespace DunorGame::CameraSystem {

// The first-person camera: at the target's eye, turned by the rotation input, with the target's own
// renderers hidden once the activation time is over (so the body does not fill the view) and shown
// again when the mode is left.
class FPSCameraMode : public DemoCameraMode<FPSConfig> {
  public:
    float rotX = 0;
    float rotY = 0;
    // The renderers are hidden now.
    bool targetHide = false;
    float activateTimeout = 0;

    CameraSystem::Type Type() const override { return CameraSystem::Type::FPS; }
    void OnDeactivate() override;
    void SetCameraTarget(engine::Transform* target) override;
    void Reset() override { activateTimeout = 0.1f; }
    void RotateCamera(const engine::Vector2& v);

    static void Register(engine::TypeRegistry& r);

  protected:
    void Activated() override;
    void UpdateView(InputSystem::InputManager& input, engine::Camera& camera) override;

  private:
    engine::Vector3 Eye() const;
    void PlaceAtEye();
    void LookAlongTarget();
};

}  // namespace DunorGame::CameraSystem
