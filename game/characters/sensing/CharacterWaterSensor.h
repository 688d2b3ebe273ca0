#pragma once

#include <optional>

#include "engine/core/Ref.h"
#include "game/characters/sensing/WaterSensor.h"
#include "game/core/threads/SlowUpdateProc.h"

namespace engine {
class ParticleSystem;
}

namespace DunorGame::Character {

class HitEntity;

// The water sensor of NPCs and ragdolls: every 0.25 s it drowns its entity when the surface is deep
// enough above it, and keeps a ripple effect at the surface.
class CharacterWaterSensor : public WaterSensor {
  public:
    static constexpr float slowUpdateTime = 0.25f;

    bool CWS_DebugLog = false;
    engine::Ref<engine::ParticleSystem> WaterEffect;
    float DepthForDrowning = 1.6f;
    int DrowningDamage = 10;

    void Awake() override;
    void FixedUpdate() override;
    // Binds the entity that drowns; before the first physics step.
    void Init(HitEntity* hitEntity);
    using WaterSensor::Init;

    HitEntity* CurrentHitEntity() const;

    static void Register(engine::TypeRegistry& registry);

  private:
    void DrowningTest();

    engine::Ref<HitEntity> currentHitEntity;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
};

}  // namespace DunorGame::Character
