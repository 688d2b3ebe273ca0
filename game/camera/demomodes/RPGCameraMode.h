#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/camera/config/ConfigClasses.h"
#include "game/camera/demomodes/DemoCameraMode.h"
#include "game/input/manager/InputFilter.h"

namespace DunorGame::CameraSystem {

// The role-play camera: above and behind its target at a fixed heading, pitched by the zoom, following
// the target through the on-foot camera's filter, spring and dead zone.
class RPGCameraMode : public DemoCameraMode<RPGConfig> {
  public:
    bool dbgRing = false;
    float rotX = 0;
    float rotY = 0;
    // Zoom still to apply, eased in over the next frames.
    float targetZoom = 0;
    engine::Vector3 targetPos;
    InputSystem::PositionFilter targetFilter{10, 1};
    engine::Vector3 springVelocity;
    engine::Ref<engine::GameObject> debugRing;
    float transitDistance = 0;
    float activateTimeout = 0;

    CameraSystem::Type Type() const override { return CameraSystem::Type::RPG; }
    void Init() override;
    void GameUpdate() override;
    void FixedStepUpdate() override;

    void UpdateZoom();
    void Zoom(float amount);
    void UpdateYAngle();
    void UpdateXAngle();
    void RotateCamera(const engine::Vector2& v);
    void UpdateDir();
    float TargetDistance() const { return targetDistance; }

    static void Register(engine::TypeRegistry& r);

  protected:
    void Activated() override;
    void UpdateView(InputSystem::InputManager& input, engine::Camera& camera) override;
};

}  // namespace DunorGame::CameraSystem
