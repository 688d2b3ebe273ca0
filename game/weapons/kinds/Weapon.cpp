#include "game/weapons/kinds/Weapon.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/characters/damage/HitEntity.h"

namespace DunorGame::Weapon {

using Character::CharacterController::MeleeAttackState;
using Character::CharacterController::RangedAttackState;

void Weapon::Attack(Character::HitEntity*, Character::HitEntity*) {}

bool Weapon::IsOnCooldown() const {
    return engine::Time::GameTime() - lastAttackTime_ < AttackDelay;
}

void Weapon::PlayAttackSound(engine::AudioSource* source) const {
    if (source && AttackClip.Get()) source->PlayOneShot(AttackClip.Get());
}

void RangedWeapon::Attack(Character::HitEntity* owner, Character::HitEntity* victim) {
    if (!victim || AmmoInCartridgeCount <= 0 || IsOnCooldown()) return;
    --AmmoInCartridgeCount;
    lastAttackTime_ = engine::Time::GameTime();
    if (PerformAttackEvent) PerformAttackEvent(this);
    const engine::Vector3 from = Muzzle.Get() ? Muzzle->Position() : GetTransform()->Position();
    const engine::Vector3 target = victim->GetTransform()->Position() + victim->NPCShootVectorOffset();
    // The shot reaches the point it is aimed at; the holder deals the damage.
    if (InflictDamageEvent) InflictDamageEvent(this, owner, victim, target, (target - from).Normalized());
}

RangedAttackState RangedWeapon::GetRangedAttackState() {
    if (recharging_) {
        if (engine::Time::GameTime() - rechargeStart_ < RechargeTime) return RangedAttackState::Recharge;
        RechargeFinish();
    }
    if (IsOnCooldown()) return RangedAttackState::Idle;
    if (AmmoInCartridgeCount > 0) return RangedAttackState::Shoot;
    if (!CanRecharge()) return RangedAttackState::Idle;
    recharging_ = true;
    rechargeStart_ = engine::Time::GameTime();
    if (RechargeStartedEvent) RechargeStartedEvent(this);
    return RangedAttackState::Recharge;
}

void RangedWeapon::RechargeFinish() {
    recharging_ = false;
    const int wanted = std::max(0, CartridgeCapacity - AmmoInCartridgeCount);
    const int taken = std::min(wanted, AmmoOutOfCartridgeCount);
    AmmoInCartridgeCount += taken;
    AmmoOutOfCartridgeCount -= taken;
}

void RangedWeapon::PlayRechargeSound(engine::AudioSource* source) const {
    if (source && RechargeClip.Get()) source->PlayOneShot(RechargeClip.Get());
}

MeleeAttackState MeleeWeapon::GetMeleeAttackState() {
    if (IsOnCooldown()) return MeleeAttackState::Idle;
    if (Swings.empty()) return MeleeAttackState::None;
    return Swings[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Swings.size())))];
}

void MeleeWeapon::MeleeAttack(int) {
    lastAttackTime_ = engine::Time::GameTime();
    if (PerformAttackEvent) PerformAttackEvent(this);
}

void Weapon::Register(engine::TypeRegistry& r) {
    r.Enum<::DunorGame::Weapon::WeaponType>(
        "DunorGame.Weapon.WeaponType",
        {{"Ranged", WeaponType::Ranged}, {"Grenade", WeaponType::Grenade}, {"Melee", WeaponType::Melee}});
    r.Enum<::DunorGame::Weapon::RangedWeaponType>("DunorGame.Weapon.RangedWeaponType",
                                                  {{"None", RangedWeaponType::None},
                                                   {"Pistol", RangedWeaponType::Pistol},
                                                   {"Revolver", RangedWeaponType::Revolver},
                                                   {"Shotgun", RangedWeaponType::Shotgun},
                                                   {"SemiRiffle", RangedWeaponType::SemiRiffle},
                                                   {"AssaultRifle", RangedWeaponType::AssaultRifle},
                                                   {"Launcher", RangedWeaponType::Launcher},
                                                   {"Lasergun", RangedWeaponType::Lasergun},
                                                   {"RocketLauncher", RangedWeaponType::RocketLauncher},
                                                   {"Minigun", RangedWeaponType::Minigun}});
    r.Enum<MeleeWeapon::MeleeWeaponType>("DunorGame.Weapon.MeleeWeapon.MeleeWeaponType",
                                         {{"Hand", MeleeWeapon::MeleeWeaponType::Hand},
                                          {"Knife", MeleeWeapon::MeleeWeaponType::Knife},
                                          {"DoubleHand", MeleeWeapon::MeleeWeaponType::DoubleHand},
                                          {"BattleAxe", MeleeWeapon::MeleeWeaponType::BattleAxe}});
    r.Type<Weapon>("DunorGame.Weapon.Weapon")
        .Base<engine::Behaviour>()
        .Field("WeaponType", &Weapon::WeaponType)
        .Field("WeaponNameInList", &Weapon::WeaponNameInList)
        .Field("Unique", &Weapon::Unique)
        .Field("Damage", &Weapon::Damage)
        .Field("WeaponDamageType", &Weapon::WeaponDamageType)
        .Field("AttackDelay", &Weapon::AttackDelay)
        .Field("AttackClip", &Weapon::AttackClip);
    RangedWeapon::Register(r);
    MeleeWeapon::Register(r);
}

void RangedWeapon::Register(engine::TypeRegistry& r) {
    r.Type<RangedWeapon>("DunorGame.Weapon.RangedWeapon")
        .Base<Weapon>()
        .Field("RangedWeaponType", &RangedWeapon::RangedWeaponType)
        .Field("Muzzle", &RangedWeapon::Muzzle)
        .Field("CartridgeCapacity", &RangedWeapon::CartridgeCapacity)
        .Field("AmmoInCartridgeCount", &RangedWeapon::AmmoInCartridgeCount)
        .Field("AmmoOutOfCartridgeCount", &RangedWeapon::AmmoOutOfCartridgeCount)
        .Field("RechargeTime", &RangedWeapon::RechargeTime)
        .Field("RechargeClip", &RangedWeapon::RechargeClip);
    EnergyAmmoRangedWeapon::Register(r);
}

void EnergyAmmoRangedWeapon::Register(engine::TypeRegistry& r) {
    r.Type<EnergyAmmoRangedWeapon>("DunorGame.Weapon.EnergyAmmoRangedWeapon").Base<RangedWeapon>();
}

void MeleeWeapon::Register(engine::TypeRegistry& r) {
    r.Type<MeleeWeapon>("DunorGame.Weapon.MeleeWeapon")
        .Base<Weapon>()
        .Field("MeleeType", &MeleeWeapon::MeleeType)
        .Field("Swings", &MeleeWeapon::Swings);
}

}  // namespace DunorGame::Weapon
