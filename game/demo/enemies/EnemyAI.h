#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/characters/damage/HitEntity.h"
#include "game/input/manager/InputFilter.h"

namespace engine {
class NavMeshAgent;
}

namespace DunorGame::Demo {

// A demo enemy: chases the player over the navigation mesh, hits it when close, lies as a corpse when
// killed; once more than ten corpses lie about, those dead longer than five seconds are cleared away.
class EnemyAI : public Character::HitEntity {
  public:
    enum class AnimationState { Idle = 0, Walk = 1, Run = 2, Attack = 3, Dead = 4 };

    static constexpr int MaxCorpses = 10;
    static constexpr float CorpseTime = 5;
    static constexpr float AttackDamage = 10;

    float AttackDistance = 2;
    float AttackTimeout = 1;
    // Set by any hit: it runs instead of walking.
    bool Aggresive = false;
    engine::Ref<engine::NavMeshAgent> agent;
    float attackTimer = 0;
    engine::Ref<Character::HitEntity> player;
    InputSystem::InputFilter velocityFilter{10, 1};
    float targetSpeed = 0;
    float deadTimeout = 0;
    float agentSpeed = 1;
    AnimationState animState = AnimationState::Idle;

    static inline int corpseCounter = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    // A corpse that goes with its scene no longer counts.
    void OnDestroy() override;
    void OnHit(Character::DamageType damageType, Character::HitEntity* owner, float damage,
               const engine::Vector3& hitPos, const engine::Vector3& hitVector) override;
    void OnDie() override;

    static void Register(engine::TypeRegistry& r);

  protected:
    // After the state of this frame is known.
    virtual void UpdateAnimation() {}
    virtual void OnKilled() {}

  private:
    void Chase(Character::HitEntity* target);
    void Attack(Character::HitEntity* target);
    bool cleared_ = false;
};

}  // namespace DunorGame::Demo
