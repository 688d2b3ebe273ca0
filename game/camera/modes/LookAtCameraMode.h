#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "game/camera/manager/CameraMode.h"

namespace DunorGame::CameraSystem {

// Turns the camera, where it stands, to look at a point over a time. Every physics step restarts the
// look towards the target, so the mode follows a point 1 unit above it.
class LookAtCameraMode : public CameraMode {
  public:
    using OnLookAtFinished = std::function<void()>;

    engine::Vector3 newTarget;
    engine::Vector3 oldTarget;
    engine::Quaternion oldRot;
    engine::Quaternion newRot;
    float targetTimeoutMax = 1;
    // Below 0 while no look runs.
    float targetTimeout = -1;

    CameraSystem::Type Type() const override { return CameraSystem::Type::LookAt; }
    void Init() override;
    void OnActivate() override { ApplyCurrentCamera(); }
    void FixedStepUpdate() override;
    void PostUpdate() override;

    void LookAt(const engine::Vector3& point, float timeout);
    void LookAt(const engine::Vector3& from, const engine::Vector3& point, float timeout);
    void LookFrom(const engine::Vector3& from, float timeout);
    // Returns an id for UnregisterFinishCallback.
    int RegisterFinishCallback(OnLookAtFinished callback);
    void UnregisterFinishCallback(int id);
    // The look-at point: what the camera's forward ray hits, else the point 100 units ahead.
    void ApplyCurrentCamera();

    static void Register(engine::TypeRegistry& r);

  private:
    std::vector<std::pair<int, OnLookAtFinished>> finishedCallback_;
    int nextCallbackId_ = 1;
};

}  // namespace DunorGame::CameraSystem
