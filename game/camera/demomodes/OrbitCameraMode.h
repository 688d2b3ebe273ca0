#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/camera/config/ConfigClasses.h"
#include "game/camera/demomodes/DemoCameraMode.h"

namespace DunorGame::CameraSystem {

// The orbit camera: circles a look-at point, zooms towards it, pans it with a drag (the point under the
// cursor stays under the cursor) or the move keys, and re-centres on the point under the cursor.
class OrbitCameraMode : public DemoCameraMode<OrbitConfig> {
  public:
    // The pointer at the previous frame of a drag.
    engine::Vector2 lastPanPosition;
    bool panValid = false;
    // Where a re-centring goes.
    engine::Vector3 newTarget;
    // Seconds left of a re-centring; below 0 when none runs.
    float interpolateTime = -1;
    float rotX = 0;
    float rotY = 0;

    CameraSystem::Type Type() const override { return CameraSystem::Type::Orbit; }
    // Starts a re-centring on the point under the screen position; false when the ray hits nothing.
    bool Recentre(const engine::Vector2& screen);
    bool Recentring() const { return interpolateTime >= 0; }
    const engine::Vector3& LookAt() const { return cameraTarget; }
    float Distance() const { return targetDistance; }

    static void Register(engine::TypeRegistry& r);

  protected:
    void Activated() override;
    void UpdateView(InputSystem::InputManager& input, engine::Camera& camera) override;

  private:
    void Pan(const engine::Vector2& pointer);
    void MoveFlat(const engine::Vector2& move);
    void ApplyDragLimits();
    void Place();
};

}  // namespace DunorGame::CameraSystem
