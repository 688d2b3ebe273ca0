#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/camera/manager/CameraMode.h"
#include "game/input/manager/InputFilter.h"

namespace DunorGame::CameraSystem {

// What the targeting service tells the camera: whether auto-aim is on and the target it aims at.
struct AutoAimState {
    bool UseAutoAim = false;
    engine::Transform* AutoAimTarget = nullptr;
};

// The on-foot camera: orbits a look-at point that trails the target through a filter, a spring and an
// elliptic dead zone, pulls in at walls, drifts to the default pitch while the target moves and swings
// back behind it after the player stops rotating.
class ThirdPersonCameraMode : public CameraMode {
  public:
    float AutoResetTimeout = 1.0f;
    float AutoResetSpeed = 1.0f;
    bool AutoReset = true;
    bool LerpFromLastPos = true;
    bool dbgRing = false;
    bool rotationInput = false;
    float rotationInputTimeout = 0;
    bool hasRotated = false;
    float rotX = 0;
    float rotY = 0;
    float targetVelocity = 0;
    float collisionDistance = 0;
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
    float AutoAimSensitivity = 1.0f;
    float AutoAimDuration = 0.2f;
    float currentAutoAimDuration = 0;
    bool currentAutoAimPerformed = false;

    // The targeting service's view; until one is installed there is never an auto-aim target.
    static inline std::function<AutoAimState()> AutoAimSource;

    CameraSystem::Type Type() const override { return CameraSystem::Type::ThirdPerson; }
    void Init() override;
    void OnActivate() override;
    void Reset() override { activateTimeout = 1; }
    void GameUpdate() override;
    void FixedStepUpdate() override;
    void PostUpdate() override;
    // Logs where the target, the look-at point and the camera are (a diagnostic for scripted runs).
    void ReportFollow();

    static void Register(engine::TypeRegistry& r);

  private:
    void RotateCamera(const engine::Vector2& input);
    void UpdateFollow();
    void UpdateDistance();
    engine::Vector3 GetOffsetPos() const;
    void UpdateFOV();
    void UpdateDir();
    void UpdateAutoReset(engine::Vector3& dir);
    void UpdateYRotation();
    void UpdateAutoAim();
    void UpdateCollision();
    float Param(const char* name) const;
    engine::Vector3 TargetForward() const;
};

}  // namespace DunorGame::CameraSystem
