#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace DunorGame::CameraSystem {

// Close fog and a solid background while the camera is below the water surface that the player's
// surface sensor reports; the quality level's fog and the sky come back on surfacing.
class UnderwaterEffect : public engine::Behaviour {
  public:
    static constexpr float kNoSurface = -1000;

    engine::Color FogColor{0.08f, 0.26f, 0.33f, 1.0f};
    float FogStartDistance = 25;
    engine::Color noramalColor{0.62f, 0.7f, 0.8f, 1.0f};

    // The first one in the scene, kept once found.
    static UnderwaterEffect* Instance();

    // The water surface height.
    void SetDepth(float depth) { this->depth = depth; }
    float Depth() const { return depth; }
    bool EffectEnabled() const { return effectEnabled; }

    void Start() override;
    void Update() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    void Enable();
    void Disable();

    engine::Ref<engine::Camera> gameCamera;
    float depth = kNoSurface;
    bool effectEnabled = false;
    static inline engine::Ref<UnderwaterEffect> instance_;
};

}  // namespace DunorGame::CameraSystem
