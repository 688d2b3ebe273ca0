#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/characters/damage/DamageType.h"
#include "game/characters/damage/Defence.h"
#include "game/characters/factions/Faction.h"
#include "game/characters/stats/CharacterStat.h"
#include "game/weapons/WeaponNameList.h"

namespace engine {
class Collider;
}

namespace DunorGame::Character {

// The ability mark of the killing blow. The super kick sets it just before its own hit; any later hit
// finds it already seen and clears it first, so a kick that did not kill leaves no mark on the next
// death.
class AbilityMark {
  public:
    AbilityMark& operator=(Shop::WeaponNameList value) {
        value_ = value;
        seen_ = false;
        return *this;
    }
    operator Shop::WeaponNameList() const { return value_; }

  private:
    friend class HitEntity;
    Shop::WeaponNameList value_ = Shop::WeaponNameList::None;
    bool seen_ = false;
};

// The base of everything that takes damage. OnHit is the single entry of every hit: defence, health,
// death, the hit effect, and the report of a death to the entity registry and the quest engine.
// Subclasses change the path by overriding the virtual operations.
class HitEntity : public engine::Behaviour {
  public:
    using ApplyDamage = engine::Event<float, HitEntity*>;
    using AliveStateChagedEvent = engine::Event<>;

    Character::Faction Faction = Character::Faction::NoneFaction;
    engine::Ref<engine::Collider> MainCollider;
    HitEffectType HitEffect = HitEffectType::Blood;
    bool Immortal = false;
    engine::Vector3 LastHitVector;
    float LastDamage = 0;
    engine::Ref<HitEntity> LastHitOwner;
    DamageType LastDamageType = DamageType::Instant;
    bool IsInWater = false;
    Stats::CharacterStat Health = DefaultHealth();
    bool Dead = false;
    AbilityMark KilledByAbillity;
    Character::Defence Defence;
    float ExperienceForAKill = 100;
    // In the entity's own axes: right, up, forward.
    engine::Vector3 NpcShootVectorOffset{0, 1, 0};
    ApplyDamage DamageEvent;
    AliveStateChagedEvent HitEvent;
    AliveStateChagedEvent DiedEvent;
    AliveStateChagedEvent ResurrectedEvent;
    bool IsDebug = false;

    void Awake() override;

    virtual void Initialization(bool setUpHealth);
    virtual void Drowning(float waterHeight, float drowningDamageCounter);
    virtual void Resurrect();
    // Kill through the entity's own OnHit: an Instant hit of twice the current health.
    virtual void Die();
    virtual void Die(HitEntity* lastHitOwner);
    // `owner` may be null (drowning, falls, anonymous kills).
    virtual void OnHit(DamageType damageType, HitEntity* owner, float damage, const engine::Vector3& hitPos,
                       const engine::Vector3& hitVector);
    virtual void SpecifficEffect(const engine::Vector3& hitPos);
    // True when the pack was used.
    virtual bool OnHealthPickUp(float hp);
    virtual void OnDieEventCaller();
    virtual void OnDie();
    // The entity a hit on this one ends up hurting: a body part's owner, else itself. Weapons compare
    // and skip by it, so that one blow on several colliders of a character lands once.
    virtual HitEntity* HitOwner() { return this; }

    // The aim offset as a world vector along the entity's own axes.
    engine::Vector3 NPCShootVectorOffset() const;
    void SetNPCShootVectorOffset(const engine::Vector3& offset) { NpcShootVectorOffset = offset; }
    bool IsDead() const { return Dead; }
    bool DeadByDamage(float damage) const { return damage >= Health.Current; }

    static void Register(engine::TypeRegistry& registry);

  private:
    static Stats::CharacterStat DefaultHealth() {
        Stats::CharacterStat health;
        health.Name = "Health";
        return health;
    }
};

}  // namespace DunorGame::Character
