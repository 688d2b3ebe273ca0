#pragma once

#include "engine/render/Camera.h"
#include "game/camera/manager/CameraMode.h"
#include "game/input/manager/InputManager.h"

namespace DunorGame::CameraSystem {

// What the strategy, orbit, role-play and first-person modes share: a configuration of their own
// class, reloaded and set to the default set on every activation, and a post-update that does nothing
// at all while input is off or there is no input manager or camera to work with.
template <class TConfig>
class DemoCameraMode : public CameraMode {
  public:
    void Init() override {
        CameraMode::Init();
        config = GetComponent<TConfig>();
    }

    void OnActivate() final {
        if (Config* c = config.Get()) c->Awake();
        SetCameraConfigMode(DefaultConfiguration);
        Activated();
    }

    void PostUpdate() final {
        if (disableInput) return;
        InputSystem::InputManager* input = InputManager.Get();
        engine::Camera* camera = KandroCamera.Get();
        if (!input || !camera) return;
        UpdateView(*input, *camera);
    }

  protected:
    // The mode's own start, once its configuration is loaded.
    virtual void Activated() {}
    // The mode's post-update proper.
    virtual void UpdateView(InputSystem::InputManager& input, engine::Camera& camera) = 0;
};

}  // namespace DunorGame::CameraSystem
