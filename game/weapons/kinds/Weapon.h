#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/characters/animation/AttackStates.h"
#include "game/characters/damage/DamageType.h"
#include "game/weapons/WeaponNameList.h"
#include "game/weapons/kinds/WeaponKinds.h"

namespace engine {
class AudioClip;
class AudioSource;
class Sprite;
}  // namespace engine

namespace DunorGame::Weapon {

// The base of every weapon a character or a vehicle gun carries. The two event fields are plain
// callbacks: whoever selects the weapon assigns them, replacing earlier listeners.
class Weapon : public engine::Behaviour {
  public:
    using AttackEvent = std::function<void(Weapon*)>;
    using DamageEvent = std::function<void(Weapon*, Character::HitEntity* owner, Character::HitEntity* victim,
                                           const engine::Vector3& hitPos, const engine::Vector3& hitVector)>;

    ::DunorGame::Weapon::WeaponType WeaponType = ::DunorGame::Weapon::WeaponType::Ranged;
    // None for the bare hands, whose object is named "Fist".
    Shop::WeaponNameList WeaponNameInList = Shop::WeaponNameList::None;
    std::string Name;
    // Metres; 0 or less is replaced at set-up.
    float AttackDistance = 0;
    // 0 or less becomes 1 at set-up.
    float Damage = 0;
    Character::DamageType WeaponDamageType = Character::DamageType::Bullet;
    // Seconds between attacks; 0 or less becomes 1 at set-up.
    float AttackDelay = 1;
    engine::Ref<engine::AudioClip> SoundAttack;
    engine::Ref<engine::AudioClip> SoundHit;
    engine::Ref<engine::Sprite> image;
    engine::Ref<Character::HitEntity> BaseEntity;
    // Never taken away from the player.
    bool Unique = false;
    std::vector<engine::Ref<engine::GameObject>> WeaponObjects;
    engine::Vector2 AimOffset;
    // Game time of the last attack; far in the past at first, so that a weapon taken up in the first
    // seconds of a run is not cooling down.
    float lastAttackTime = -1e9f;
    AttackEvent PerformAttackEvent;
    DamageEvent InflictDamageEvent;

    // Reach, damage and delay defaults, read from the kind the template gave.
    void Start() override;
    // Shows the weapon and finds its owner.
    virtual void Init();
    virtual void DeInit() {}
    virtual void Attack(Character::HitEntity* owner) = 0;
    virtual void Attack(Character::HitEntity* owner, const engine::Vector3& direction) = 0;
    virtual void Attack(Character::HitEntity* owner, Character::HitEntity* victim) = 0;

    bool IsOnCooldown() const;
    void SetWeaponOwner(Character::HitEntity* newOwner);
    void PlaySound(engine::AudioSource* source, engine::AudioClip* clip) const;
    void PlayAttackSound(engine::AudioSource* source) const;
    void PlayHitSound(const engine::Vector3& hitPos) const;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Weapon

// Callers that include this header use every kind of weapon.
#include "game/weapons/kinds/MeleeWeapon.h"
#include "game/weapons/kinds/RangedWeapon.h"
