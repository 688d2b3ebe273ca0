#pragma once

#include <string>
#include <vector>

#include "engine/anim/StateHook.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/weapons/kinds/Weapon.h"
#include "game/weapons/store/PlayerStoreProfile.h"

namespace engine {
class AudioSource;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace DunorGame::Character {
class Player;
namespace CharacterController {
class GunSFX;
}
}  // namespace DunorGame::Character

namespace DunorGame::Weapon {

// A character's weapons in selection order: exactly one is active; its events become sounds, flashes,
// camera kicks and damage; attacks wait as pending until the shooting animation state carries them out.
class WeaponController : public engine::Behaviour {
  public:
    engine::Ref<engine::AudioSource> AudioSource;
    engine::Ref<Character::HitEntity> Owner;
    // The HUD counter; the player needs one.
    engine::Ref<engine::Text> AmmoText;
    // May be empty.
    engine::Ref<engine::Image> WeaponImage;
    std::vector<engine::Ref<Weapon>> Weapons;
    // x to the right and y up, as fractions of the distance to the look point.
    engine::Vector2 AimOffset;

    void Initialization();
    void UpdatePlayerStats();
    // The weapon at the current index when none is selected yet.
    Weapon* CurrentWeapon();
    void SetCurrentWeapon(Weapon* weapon) { currentWeapon = weapon; }
    int CurrentWeaponIndex() const { return currentWeaponIndex; }

    void StayActiveFirstWeapon();
    void DeInitWeapon(Weapon* weapon);
    // Index modulo the count.
    void GetWeapon(int index);
    // The first weapon whose object bears the name, else the first weapon.
    void GetWeapon(const std::string& name);
    void InitWeapon(int index);
    void InitWeapon(const std::string& name);
    // Activates the selected weapon.
    void InitWeapon();
    void SwitchWeapon(bool right);
    // For Ranged only a weapon with ammunition; false with fewer than two weapons.
    bool ActivateWeaponByType(::DunorGame::Weapon::WeaponType type);
    void HideWeapon();
    void ShowWeapon();
    void AddWeaponInList(Weapon* newWeapon);
    // Selects the first melee weapon first.
    void RemoveWeaponFromList(Weapon* oldWeapon);
    bool CheckIsThisWeaponControllerWeapon(const Weapon* weapon) const;

    void UpdateAmmoText(RangedWeapon* weapon);
    void AmmoChanged(Weapon* weapon);
    void RechargeStarted(Weapon* weapon);
    void PerformAttackEvent(Weapon* weapon);
    void InflictDamageEvent(Weapon* weapon, Character::HitEntity* owner, Character::HitEntity* victim,
                            const engine::Vector3& hitPos, const engine::Vector3& hitVector);
    void MakeShotFlash(engine::Transform* muzzle, Character::CharacterController::GunSFX* gunSfx);
    void MakeShotFireKick(float kickPower);

    void Aim() {}
    void Hold() {}
    void Attack();
    void Attack(Character::HitEntity* victim);
    void Attack(const engine::Vector3& direction);
    // Runs the pending attack on the current weapon; it stays pending and repeats on the next call.
    void AttackWithWeapon();
    void MeleeWeaponAttack(int attackState);
    const AttackTargetParameters& PendingAttack() const { return attackTargetParameters; }

    void AddAmmoByType(::DunorGame::Weapon::RangedWeaponType type);
    // Into the shared container when the weapon has one, else the reserve; stores nothing.
    void AddAmmoSpecificWeapon(RangedWeapon* weapon);
    void CheckReloadOnWakeUp();

    void LostCurrentWeapon();
    // Loses (n - 1) / 2 of the weapons between the first and the last, drawn without replacement among
    // the ones that are not unique.
    void LostHalfOfAllWeapon();

    // A player template without a start-up of its own still gets its weapons.
    void Start() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    bool IsPlayerOwner() const;
    void LoseWeapon(const Weapon* weapon);

    int currentWeaponIndex = 0;
    engine::Ref<Weapon> currentWeapon;
    AttackTargetParameters attackTargetParameters;
    engine::Ref<Shop::PlayerStoreProfile> playerProfile;
    engine::Ref<Character::Player> player;
    float meleeWeaponDamageMultipler = 0;
    bool initialized_ = false;
    bool toldNoFlash_ = false;
};

}  // namespace DunorGame::Weapon

namespace DunorGame::Character {

// On a character's shooting animation states: fires the pending attack on the state's first update and
// again once the state has passed 0.9 of its length.
class ShootingAssistant : public engine::StateHook {
  public:
    engine::Ref<Weapon::WeaponController> weaponController;
    bool shooted = false;

    void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& info, int layer) override;
    void OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo& info, int layer) override;

    static void Register(engine::TypeRegistry& registry);

  private:
    void WeaponControllerInitialize(engine::Animator* animator);
};

}  // namespace DunorGame::Character
