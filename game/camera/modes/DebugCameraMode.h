#pragma once

#include "engine/core/Vector2.h"
#include "game/camera/manager/CameraMode.h"

namespace DunorGame::CameraSystem {

// The developers' free camera: W A S D move it along its view, the mouse turns it while the cursor is
// locked. No pitch limit.
class DebugCameraMode : public CameraMode {
  public:
    float rotX = 0;
    float rotY = 0;

    CameraSystem::Type Type() const override { return CameraSystem::Type::Debug; }
    void Init() override;
    void OnActivate() override;
    void PostUpdate() override;
    void RotateCamera(const engine::Vector2& v);
    void MoveCamera();

    // Switches the manager to the debug camera, or back to the mode it came from (the start mode when
    // that is gone). False when the scene has no debug camera.
    static bool ToggleDebugCamera();

    static void Register(engine::TypeRegistry& r);

  private:
    float Param(const char* name) const;
};

}  // namespace DunorGame::CameraSystem
