#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/characters/animation/AttackStates.h"
#include "game/characters/damage/DamageType.h"
#include "game/weapons/WeaponNameList.h"
#include "game/weapons/kinds/WeaponKinds.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace DunorGame::Weapon {

// The base of every weapon; a holder binds its two callbacks while the weapon is current.
class Weapon : public engine::Behaviour {
  public:
    using PerformAttack = std::function<void(Weapon*)>;
    using InflictDamage =
        std::function<void(Weapon*, Character::HitEntity* owner, Character::HitEntity* victim,
                           const engine::Vector3& hitPos, const engine::Vector3& hitVector)>;

    ::DunorGame::Weapon::WeaponType WeaponType = ::DunorGame::Weapon::WeaponType::Ranged;
    // None for the bare hands, whose object is named "Fist".
    Shop::WeaponNameList WeaponNameInList = Shop::WeaponNameList::None;
    bool Unique = false;
    float Damage = 0;
    Character::DamageType WeaponDamageType = Character::DamageType::Instant;
    // Seconds between attacks.
    float AttackDelay = 1;
    engine::Ref<engine::AudioClip> AttackClip;
    PerformAttack PerformAttackEvent;
    InflictDamage InflictDamageEvent;

    virtual void Init() { GetGameObject()->SetActive(true); }
    virtual void DeInit() {}
    virtual void Attack(Character::HitEntity* owner, Character::HitEntity* victim);
    bool IsOnCooldown() const;
    void PlayAttackSound(engine::AudioSource* source) const;

    static void Register(engine::TypeRegistry& registry);

  protected:
    // Game time of the last attack; far in the past at first.
    float lastAttackTime_ = -1e9f;
};

// A gun: a cartridge refilled from the reserve.
class RangedWeapon : public Weapon {
  public:
    using RechargeStarted = std::function<void(RangedWeapon*)>;

    ::DunorGame::Weapon::RangedWeaponType RangedWeaponType = ::DunorGame::Weapon::RangedWeaponType::Pistol;
    engine::Ref<engine::Transform> Muzzle;
    int CartridgeCapacity = 10;
    int AmmoInCartridgeCount = 10;
    // The reserve outside the cartridge.
    int AmmoOutOfCartridgeCount = 0;
    float RechargeTime = 1;
    engine::Ref<engine::AudioClip> RechargeClip;
    RechargeStarted RechargeStartedEvent;

    // Cartridge plus reserve.
    virtual int AmmoCount() const { return AmmoInCartridgeCount + AmmoOutOfCartridgeCount; }
    virtual Character::CharacterController::RangedAttackState GetRangedAttackState();
    void Attack(Character::HitEntity* owner, Character::HitEntity* victim) override;
    // Ends a recharge at once, filling the cartridge from the reserve.
    void RechargeFinish();
    void PlayRechargeSound(engine::AudioSource* source) const;
    bool IsRecharging() const { return recharging_; }

    static void Register(engine::TypeRegistry& registry);

  protected:
    // A weapon that costs energy never recharges.
    virtual bool CanRecharge() const { return AmmoOutOfCartridgeCount > 0; }

  private:
    bool recharging_ = false;
    float rechargeStart_ = 0;
};

// A gun fed by energy rather than cartridges.
class EnergyAmmoRangedWeapon : public RangedWeapon {
  public:
    static void Register(engine::TypeRegistry& registry);

  protected:
    bool CanRecharge() const override { return false; }
};

class MeleeWeapon : public Weapon {
  public:
    enum class MeleeWeaponType {
        Hand = 0,
        Knife = 1,
        DoubleHand = 2,
        BattleAxe = 3,
    };

    MeleeWeaponType MeleeType = MeleeWeaponType::Hand;
    // The swings this weapon can play.
    std::vector<Character::CharacterController::MeleeAttackState> Swings;

    // Idle while cooling down, None without swings, else a swing drawn at random.
    Character::CharacterController::MeleeAttackState GetMeleeAttackState();
    void MeleeAttack(int attackState);

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Weapon
