#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/characters/animation/AttackState.h"
#include "game/weapons/kinds/Weapon.h"
#include "game/weapons/kinds/WeaponKinds.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

namespace DunorGame::Character {
class HitEntity;
namespace CharacterController {
class GunSFX;
}
}  // namespace DunorGame::Character

namespace DunorGame::Enemy {

class BaseNPC;
class WeaponForSmartHumanoidNPC;

// The weapons of a combat NPC, from the case fitted to its hands while the brain runs. Exactly one is
// active; the brain asks it each frame for the attack record that the body plays, and the animator's
// shooting and melee states carry out the pending attack with the current weapon.
class SmartHumanoidWeaponController : public engine::Behaviour {
  public:
    // Attack and recharge sounds.
    engine::Ref<engine::AudioSource> WeaponAudio;
    // The weapons of the fitted case.
    std::vector<engine::Ref<Weapon::Weapon>> Weapons;

    // Fits the NPC's case (its SpecificNpcLinks.UsingWeapons) and takes up its first weapon: the
    // only one, else a ranged one with ammunition, else a melee one.
    void Init(BaseNPC* controlledNPC);
    // Puts the case away, weapons hidden, and back into its pool.
    void DeInit();

    // The record of this frame: neutral unless `attack`.
    Character::CharacterController::AttackState UpdateAttackState(bool attack);
    // True when the current weapon is of that type already or one was taken up; a ranged weapon
    // without ammunition is never taken up, and with fewer than two weapons nothing changes.
    bool ActivateWeaponByType(Weapon::WeaponType newWeaponType);
    void ChangeWeapon(Weapon::Weapon* newWeapon);
    // Only a ranged current weapon with a cartridge or reserve left.
    bool CheckCurrentWeaponAmmoExist() const;

    // Records the pending attack; the shooting state fires it.
    void Attack(Character::HitEntity* entity);
    // The pending attack on the current weapon (from the shooting state).
    void InvokedAttack();
    void AttackWithWeapon() { InvokedAttack(); }
    void MeleeWeaponAttack(int attackState);

    void HideWeapon();
    void ShowWeapon();
    // A ranged weapon that went to sleep empty wakes up loaded.
    void CheckReloadOnWakeUp();
    void OnEnable() override;

    Weapon::Weapon* CurrentWeapon() const { return currentWeapon.Get(); }
    // Melee without a weapon: empty hands shoot nothing.
    Weapon::WeaponType CurrentWeaponType() const;
    const Weapon::AttackTargetParameters& PendingAttack() const { return attackTargetParameters; }
    Character::HitEntity* ControllerOwner() const;
    WeaponForSmartHumanoidNPC* CurrentInitedWeapons() const;

    // The weapons' events.
    void PerformAttackEvent(Weapon::Weapon* weapon);
    void InflictDamageEvent(Weapon::Weapon* weapon, Character::HitEntity* owner, Character::HitEntity* victim,
                            const engine::Vector3& hitPos, const engine::Vector3& hitVector);
    void RechargeStartedEvent(Weapon::Weapon* weapon);
    void MakeShotFlash(engine::Transform* muzzle, Character::CharacterController::GunSFX* gunSfx);

    static void Register(engine::TypeRegistry& registry);

  private:
    void StartWeapon(Weapon::Weapon* weapon);
    void EndCurrentWeapon();

    engine::Ref<Character::HitEntity> controllerOwner;
    engine::Ref<WeaponForSmartHumanoidNPC> usingWeapons;
    engine::Ref<WeaponForSmartHumanoidNPC> currentInitedWeapons;
    engine::Ref<Weapon::Weapon> currentWeapon;
    Weapon::AttackTargetParameters attackTargetParameters;
    // The record's victim, kept so that one destroyed meanwhile is never shot at.
    engine::Ref<Character::HitEntity> pendingVictim_;
    bool toldNoFlash_ = false;
};

}  // namespace DunorGame::Enemy
