#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/characters/damage/DamageType.h"
#include "game/weapons/explosions/ForceMultipliers.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace DunorGame::Character {
class HitEntity;
}

namespace DunorGame::Effects {

enum class ExplodableTypes {
    None = 0,
    Rigidbody = 1,
    HitEntity = 2,
    BodyPartDMGReceiver = 3,
    PDO = 4,
    Ragdoll = 5
};

// The base of pooled effects.
class Effect : public engine::Behaviour {
  public:
    virtual void Init() {}
    virtual void DeInit() {}
};

// A pooled blast that lives for one Init call: it shows itself, damages what is in range with a linear
// fall-off to each collider's nearest point, pushes bodies away, and is back in the pool on return.
// Walls on the blocker layers shield what lies behind them.
class Explosion : public Effect {
  public:
    static constexpr float MinMassToBeExploded = 4.5f;

    engine::LayerMask AffectedLayerMask = engine::LayerMask::All();
    engine::LayerMask ExplosionBlockerLayerMask;
    engine::Ref<engine::GameObject> ExplosionFxPrefab;
    float ExplosionRange = 10;
    float MaxDamage = 100;
    Character::DamageType DamageType = Character::DamageType::Explosion;
    bool ChangeHumanOnRagdoll = false;
    float MaxForce = 1000;
    Character::ForceMultipliers ForceMultipliers;

    using Effect::Init;
    // With the object's own damage and range. `ignoredGameObjects` and everything below them are spared.
    void Init(Character::HitEntity* initiator, const std::vector<engine::GameObject*>& ignoredGameObjects);
    // These two keep their values on the pooled object for later blasts of it.
    void Init(Character::HitEntity* initiator, float maxDamage, float explosionRange,
              const std::vector<engine::GameObject*>& ignoredGameObjects);
    void Init(Character::HitEntity* initiator, float maxDamage, float explosionRange, float explosionForce,
              const std::vector<engine::GameObject*>& ignoredGameObjects);

    // Working state of the blast under way.
    engine::Ref<Character::HitEntity> explosionInitiator;
    float currentMaxDamage = 0;
    engine::Vector3 currentTargetPos;
    engine::Vector3 currentDirection;
    float currentDistance = 0;
    float currentForce = 0;
    float currentDamage = 0;
    std::vector<engine::Ref<Character::HitEntity>> explodedEntities;

    static void Register(engine::TypeRegistry& registry);

  private:
    void Blast(Character::HitEntity* initiator, const std::vector<engine::GameObject*>& ignored);
    void Process(const std::vector<engine::GameObject*>& ignored);
    bool Blocked() const;
    void Push(engine::Rigidbody* body, const engine::Vector3& force, const engine::Vector3& torque) const;
    void OnEntity(Character::HitEntity* entity);
};

}  // namespace DunorGame::Effects
