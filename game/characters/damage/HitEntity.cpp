/*
 * Takes a hit from its raw damage to its consequences: the defence multiplier changes it, the
 * record of the last blow is stored, health drops, and at zero or below the entity dies and the
 * death is reported. Both Die calls go down the same path with an oversized hit. A dead entity
 * ignores further hits until Initialization or Resurrect clears Dead and registers it again.
 */
#include "game/characters/damage/HitEntity.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/characters/registry/EntityManager.h"
#include "game/missions/quests/QwestManager.h"
#include "game/weapons/effects/HitEffects.h"

namespace DunorGame::Character {

using Shop::WeaponNameList;

void HitEntity::Awake() {
    Defence.Init(10);
}

void HitEntity::Initialization(bool setUpHealth) {
    // Drops the listeners of an earlier life, so subscribe to DiedEvent after this call. Resurrect
    // keeps them.
    DiedEvent.Clear();
    Dead = false;
    KilledByAbillity = WeaponNameList::None;
    if (setUpHealth) Health.Setup();
    EntityManager::Instance().Register(this);
}

void HitEntity::Drowning(float, float) {}

void HitEntity::Resurrect() {
    if (!Dead) return;
    Health.Setup();
    Dead = false;
    KilledByAbillity = WeaponNameList::None;
    EntityManager::Instance().Register(this);
    ResurrectedEvent.Invoke();
}

void HitEntity::Die() {
    // Doubling leaves room for defence: at 80 health the hit is 160, and an Instant multiplier of
    // 0.5 still leaves 80, enough to kill. An Immortal entity survives, since OnHit skips its
    // health.
    OnHit(DamageType::Instant, nullptr, Health.Current * 2, engine::Vector3::Zero(), engine::Vector3::Zero());
}

void HitEntity::Die(HitEntity* lastHitOwner) {
    OnHit(DamageType::Instant, lastHitOwner, Health.Current * 2, engine::Vector3::Zero(),
          engine::Vector3::Zero());
}

void HitEntity::OnHit(DamageType damageType, HitEntity* owner, float damage, const engine::Vector3& hitPos,
                      const engine::Vector3& hitVector) {
    if (Dead) return;
    // A mark this entity has already been hit with belongs to an earlier blow.
    if (KilledByAbillity.seen_) KilledByAbillity = WeaponNameList::None;
    // A mark set just before this hit is kept for OnDie and its listeners, and flagged so that the
    // next hit drops it.
    KilledByAbillity.seen_ = KilledByAbillity != WeaponNameList::None;

    const float m = Defence.GetValue(damageType);
    // 50 damage against a multiplier of 0.3 leaves 35.
    damage = damage - m * damage;
    // Stored before health changes, so that death handlers can read who struck and how. An
    // Immortal entity records it too.
    LastHitOwner = owner;
    LastHitVector = hitVector;
    LastDamage = damage;
    LastDamageType = damageType;
    if (!Immortal) {
        Health.Change(-damage);
        HitEvent.Invoke();
        // DamageEvent fires after a death, so its listeners may find Dead already set.
        if (Health.Current <= 0) OnDie();
        DamageEvent.Invoke(damage, owner);
    }
    SpecifficEffect(hitPos);
}

void HitEntity::SpecifficEffect(const engine::Vector3& hitPos) {
    switch (HitEffect) {
        case HitEffectType::Blood:
            if (Extras::BloodHitEffect* blood = Extras::BloodHitEffect::Instance()) blood->Emit(hitPos);
            break;
        case HitEffectType::Sparks:
            if (Extras::SparksHitEffect* sparks = Extras::SparksHitEffect::Instance()) sparks->Emit(hitPos);
            break;
        default:
            break;
    }
}

bool HitEntity::OnHealthPickUp(float hp) {
    if (Dead || !(Health.Max > Health.Current)) return false;
    Health.Change(hp);
    return true;
}

void HitEntity::OnDieEventCaller() {
    OnDie();
}

void HitEntity::OnDie() {
    // Set first: a hit dealt by a listener below then returns at once from OnHit.
    Dead = true;
    EntityManager::Instance().OnDeath(this);
    DiedEvent.Invoke();
    GlobalComponent::Qwest::QwestManager::Instance().Event->NpcKilledEvent(GetTransform()->Position(),
                                                                           Faction);
}

// The default offset (0, 1, 0) gives the entity's own up axis, which tilts with it.
engine::Vector3 HitEntity::NPCShootVectorOffset() const {
    const engine::Transform* t = GetTransform();
    return t->Right() * NpcShootVectorOffset.x + t->Up() * NpcShootVectorOffset.y +
           t->Forward() * NpcShootVectorOffset.z;
}

void HitEntity::Register(engine::TypeRegistry& r) {
    Defence::Register(r);
    r.Type<HitEntity>("DunorGame.Character.HitEntity")
        .Base<engine::Behaviour>()
        .Field("Faction", &HitEntity::Faction)
        .Field("MainCollider", &HitEntity::MainCollider)
        .Field("HitEffect", &HitEntity::HitEffect)
        .Field("Immortal", &HitEntity::Immortal)
        .Field("Health", &HitEntity::Health)
        .Field("Defence", &HitEntity::Defence)
        .Field("ExperienceForAKill", &HitEntity::ExperienceForAKill)
        .Field("NpcShootVectorOffset", &HitEntity::NpcShootVectorOffset)
        .Field("IsDebug", &HitEntity::IsDebug)
        .Method("Die", static_cast<void (HitEntity::*)()>(&HitEntity::Die))
        .Method("Resurrect", &HitEntity::Resurrect);
}

}  // namespace DunorGame::Character
