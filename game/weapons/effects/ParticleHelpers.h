#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

namespace DunorGame::Particles {

// Switches its object off `Delay` seconds after each activation.
class DelayedDisableObject : public engine::Behaviour {
  public:
    float Delay = 0;
    float delayTimer = 0;

    void OnEnable() override;
    void Update() override;

    static void Register(engine::TypeRegistry& registry);
};

// Fires one particle each time its object comes on, and stops the emitter when it goes off.
class EmitOnEnable : public engine::Behaviour {
  public:
    engine::Ref<engine::ParticleSystem> emitter;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Register(engine::TypeRegistry& registry);
};

// Stops its emitter after DelayBeforeFade + StartedFadeProgress seconds of emission, counted anew at
// each activation; particles already out live on.
class FadeOutParticles : public engine::Behaviour {
  public:
    float DelayBeforeFade = 0;
    float StartedFadeProgress = 1;
    engine::Ref<engine::ParticleSystem> emitter;
    float delayTimer = 0;
    float fadeOutProgress = 0;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    static void Register(engine::TypeRegistry& registry);
};

void RegisterParticleHelpers(engine::TypeRegistry& registry);

}  // namespace DunorGame::Particles
