#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/camera/config/ConfigClasses.h"
#include "game/camera/demomodes/DemoCameraMode.h"

namespace DunorGame::CameraSystem {

// The strategy camera over a bounded map: looks down at the look-at point from a heading, pitched by
// the zoom; pans by dragging the ground (which keeps sliding after the release), by the move keys and
// at the screen border, always keeping the look-at point on the map.
class RTSCameraMode : public DemoCameraMode<RTSConfig> {
  public:
    float rotX = 0;
    float rotY = 0;
    engine::Vector2 lastPanPosition;
    bool panValid = false;
    // Ground units per second a released drag keeps sliding at.
    engine::Vector3 dragVelocity;
    // The distance the view collision allows this step.
    float collisionDistance = 0;

    CameraSystem::Type Type() const override { return CameraSystem::Type::RTS; }
    void FixedStepUpdate() override;

    void UpdateZoom(float amount);
    // Moves the look-at point by a ground offset, within the map and the locked axes.
    void MoveLookAt(engine::Vector3 delta);
    const engine::Vector3& LookAt() const { return cameraTarget; }
    void SetLookAt(const engine::Vector3& point) { cameraTarget = point; }
    float Distance() const { return targetDistance; }

    static void Register(engine::TypeRegistry& r);

  protected:
    void Activated() override;
    void UpdateView(InputSystem::InputManager& input, engine::Camera& camera) override;

  private:
    void UpdateDistance();
    void UpdateYAngle();
    void UpdateXAngle();
    bool Rotate(const engine::Vector2& v);
    void Drag(const engine::Vector2& pointer, float dt);
    void BorderMove(float dt);
    void UpdateDir();

    engine::Vector2 pointerAtStart_;
    bool pointerMoved_ = false;
};

}  // namespace DunorGame::CameraSystem
