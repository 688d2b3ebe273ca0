#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "game/camera/collision/CameraCollision.h"
#include "game/camera/config/Config.h"
#include "game/camera/manager/CameraType.h"
#include "game/input/manager/InputManager.h"

namespace DunorGame::CameraSystem {

// Base of every camera mode. The manager runs the active mode: GameUpdate each frame, PostUpdate after
// the frame's updates (where the mode places the camera) and FixedStepUpdate each physics step.
class CameraMode : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> Target;
    bool ShowTargetDummy = false;
    bool EnableLiveGUI = false;
    std::string DefaultConfiguration = "Default";
    // Skips the whole post-update of the modes that honour it.
    bool disableInput = false;

    virtual CameraSystem::Type Type() const = 0;
    // Binds camera, input, target and collision; concrete modes call it first.
    virtual void Init();
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void SetCameraTarget(engine::Transform* target) { Target = target; }
    // A name the configuration does not hold changes nothing.
    virtual void SetCameraConfigMode(const std::string& modeName);
    virtual void Reset() {}
    virtual void GameUpdate();
    virtual void FixedStepUpdate() {}
    virtual void PostUpdate() {}

    Config* Configuration() const { return config.Get(); }
    void EnableCollision(bool status);
    void EnableOrthoCamera(bool status);
    bool IsOrthoCamera() const;
    void CreateTargetDummy();
    // The followed point raised to head height (1.2 while crouching, else the collision's head offset).
    engine::Vector3 GetTargetHeadPos() const;
    void UpdateTargetDummy();
    float GetZoomFactor() const;
    void DebugDraw() const;
    void SetDefaultConfiguration(const std::string& configuration) { DefaultConfiguration = configuration; }

    engine::Vector3 CameraTargetPoint() const { return cameraTarget; }
    engine::Camera* GameCamera() const { return KandroCamera.Get(); }

    void OnGUI() override;

    static void Register(engine::TypeRegistry& r);

  protected:
    engine::Ref<CameraCollision> collision;
    engine::Ref<InputSystem::InputManager> InputManager;
    engine::Ref<engine::Camera> KandroCamera;
    engine::Ref<Config> config;
    engine::Vector3 cameraTarget;
    float targetDistance = 0;
    engine::Ref<engine::GameObject> targetDummy;
};

}  // namespace DunorGame::CameraSystem
