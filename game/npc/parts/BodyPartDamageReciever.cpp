/*
 * Forwards hits on a body part to the entity in RerouteEntity and names that entity's owner as its
 * own.
 */
#include "game/npc/parts/BodyPartDamageReciever.h"

#include "engine/core/Reflect.h"

namespace DunorGame::Enemy {

using Character::DamageType;
using Character::HitEntity;

// With DamageCounter 2, a 10-point hit passes on as 20, but a melee hit stays 10. Without a target
// the hit is dropped.
void BodyPartDamageReciever::OnHit(DamageType damageType, HitEntity* owner, float damage,
                                   const engine::Vector3& hitPos, const engine::Vector3& hitVector) {
    HitEntity* target = RerouteEntity.Get();
    if (!target) return;
    const float scale = damageType == DamageType::MeleeHit ? 1.0f : DamageCounter;
    target->OnHit(damageType, owner, damage * scale, hitPos, hitVector);
}

// Asks the target in turn, so a chain of parts resolves to the owner at its end.
HitEntity* BodyPartDamageReciever::HitOwner() {
    HitEntity* target = RerouteEntity.Get();
    // A part pointing at itself, or at nothing, stands for itself.
    return target && target != this ? target->HitOwner() : this;
}

void BodyPartDamageReciever::Register(engine::TypeRegistry& r) {
    r.Type<BodyPartDamageReciever>("DunorGame.Enemy.BodyPartDamageReciever")
        .Base<HitEntity>()
        .Field("RerouteEntity", &BodyPartDamageReciever::RerouteEntity)
        .Field("DamageCounter", &BodyPartDamageReciever::DamageCounter);
}

}  // namespace DunorGame::Enemy
