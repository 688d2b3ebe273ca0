#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
class ParticleSystem;
class SphereCollider;
}  // namespace engine

namespace DunorGame::Effects {

// The visual of an area: switches its objects on and off with it, and stops itself after
// EffectDuration seconds (0: never).
class BaseVFX : public engine::Behaviour {
  public:
    float EffectDuration = 0;
    std::vector<engine::Ref<engine::GameObject>> GameObjects;
    bool effectIsActive = false;
    float activationTime = 0;

    bool IsActive() const { return effectIsActive; }

    void FixedUpdate() override;
    virtual void StartVFX();
    virtual void StopVFX();

    static void Register(engine::TypeRegistry& registry);

  protected:
    // True when the visual stopped itself.
    bool AutoStop();
};

// Scales its particle systems with a radius: its own growth, or the sample collider's radius.
class AreaVFX : public BaseVFX {
  public:
    bool DebugLog_AreaVFX = false;
    // Local scale per unit of radius; an axis of 0 keeps scale 1.
    engine::Vector3 ScaleMultiplier{1, 1, 1};
    engine::Ref<engine::SphereCollider> SampleCollider;
    float MinRadius = 1;
    float MaxRadius = 1;
    float GrowPerSecond = 0;
    bool StartFromMin = true;

    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
    float defaultRadius = 0;
    float currRadius = 0;

    void Start() override;
    void FixedUpdate() override;
    void StartVFX() override;
    void StopVFX() override;
    void StopAndClearParticleSystems();

    static void Register(engine::TypeRegistry& registry);

  private:
    void ApplyRadius(float r);
};

void RegisterAreaVisualTypes(engine::TypeRegistry& registry);

}  // namespace DunorGame::Effects
