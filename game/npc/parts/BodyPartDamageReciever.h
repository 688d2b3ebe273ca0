#pragma once

#include "engine/core/Ref.h"
#include "game/characters/damage/HitEntity.h"

namespace DunorGame::Enemy {

// On a collider of a character's body part: hits pass to the character, scaled for the part. The part
// itself never takes damage.
class BodyPartDamageReciever : public Character::HitEntity {
  public:
    engine::Ref<Character::HitEntity> RerouteEntity;
    // Scales every hit but melee ones.
    float DamageCounter = 1;

    void OnHit(Character::DamageType damageType, Character::HitEntity* owner, float damage,
               const engine::Vector3& hitPos, const engine::Vector3& hitVector) override;
    Character::HitEntity* HitOwner() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Enemy
