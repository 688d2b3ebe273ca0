#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "game/characters/damage/DamageType.h"

namespace engine {
class Collider;
class SphereCollider;
}  // namespace engine

namespace DunorGame::Character {
class HitEntity;
}

namespace DunorGame::Effects {

class BaseVFX;

// A trigger volume that tracks the colliders inside it while it is active, for EffectDuration seconds
// (0: until deactivated). Take it from the pool, place it, then Activate it with its initiator.
class EffectArea : public engine::Behaviour {
  public:
    bool DebugLog = false;
    engine::Ref<engine::Collider> TriggerCollider;
    float EffectDuration = 0;
    engine::LayerMask AffectedLayers;
    engine::Ref<BaseVFX> VisualEffects;

    std::vector<engine::Ref<engine::Collider>> affectedColliders;
    bool effectIsActive = false;
    std::vector<engine::Ref<engine::Collider>> ignoreColliders;
    float activationTime = 0;
    engine::Ref<Character::HitEntity> areaInitiator;

    bool IsActive() const { return effectIsActive; }

    void Awake() override;
    void FixedUpdate() override;
    virtual void Activate();
    virtual void Activate(Character::HitEntity* initiator);
    virtual void Deactivate();
    virtual void StartEffect();
    virtual void StopEffect() {}
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    // The colliders on AffectedLayers inside the sensor's shape, placed at this area.
    virtual std::vector<engine::Collider*> CheckTrigger(engine::Collider* sensorCollider);
    void SetIgnorable(const std::vector<engine::Collider*>& colliders);

    static void Register(engine::TypeRegistry& registry);

  protected:
    virtual void OnCreate();
    virtual void ResetSize() {}
    // The sensor's shape query on the given layers; the area's own colliders left out.
    std::vector<engine::Collider*> Overlap(engine::Collider* sensor, engine::LayerMask mask) const;
    bool Ignored(const engine::Collider* c) const;
    bool Listed(const engine::Collider* c) const;

  private:
    bool created_ = false;
};

// An area whose sphere widens (or narrows) by GrowPerSecond while it lasts, between its two radii.
class EffectGrowingArea : public EffectArea {
  public:
    float MinRadius = 1;
    float MaxRadius = 1;
    float GrowPerSecond = 0;
    bool StartFromMin = true;

    float defaultRadius = 0;
    float currRadius = 0;
    engine::Ref<engine::SphereCollider> sphereTriggerCollider;

    void FixedUpdate() override;
    void SetAreaRadius(float radius);

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;
    void ResetSize() override;
    void Grow();
};

// Deals DamagePerTic to every damageable entity inside, once per entity every TicPeriod seconds.
// An entity that no longer overlaps the area (gone back to its pool, say) is dropped at the tick.
class DamageOverTimeArea : public EffectGrowingArea {
  public:
    float TicPeriod = 1;
    float DamagePerTic = 100;
    Character::DamageType DamageType = Character::DamageType::Instant;

    std::vector<engine::Ref<Character::HitEntity>> affectedHitEntities;
    std::vector<engine::Ref<Character::HitEntity>> ignoreHitEntities;
    float lastTicTime = 0;

    void FixedUpdate() override;
    void Activate() override;
    using EffectArea::Activate;
    void Deactivate() override;
    void StartEffect() override {}
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void SetIgnorable(const std::vector<Character::HitEntity*>& entities);

    static void Register(engine::TypeRegistry& registry);

  private:
    void AddEntity(Character::HitEntity* entity);
    void DropEntitiesOutside();
    void Tic();
};

void RegisterAreaTypes(engine::TypeRegistry& registry);

}  // namespace DunorGame::Effects
