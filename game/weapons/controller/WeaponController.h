#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/weapons/kinds/Weapon.h"

namespace engine {
class Text;
}

namespace DunorGame::Weapon {

// The player's weapons: the current one, switching, pending attacks carried out by the shooting
// animation state, ammunition and the weapons lost on death.
class WeaponController : public engine::Behaviour {
  public:
    std::vector<engine::Ref<Weapon>> Weapons;
    engine::Ref<Character::HitEntity> Owner;
    engine::Ref<engine::Text> AmmoText;
    // x to the right and y up, as fractions of the distance to the look point.
    engine::Vector2 AimOffset;

    void Initialization();
    Weapon* CurrentWeapon();
    // The weapon whose object has the name, else the first.
    void InitWeapon(const std::string& name);
    void SwitchWeapon(bool right);
    bool ActivateWeaponByType(::DunorGame::Weapon::WeaponType type);
    void Attack();
    void Attack(Character::HitEntity* victim);
    void Attack(const engine::Vector3& direction);
    // The current weapon's swings with that animator value, when it is a hand-to-hand weapon.
    void MeleeWeaponAttack(int attackState);
    void Aim() {}
    void Hold() {}
    void CheckReloadOnWakeUp();
    // The stats live with the player; their effect on weapons is the weapons' own.
    void UpdatePlayerStats() {}
    void AddAmmoByType(::DunorGame::Weapon::RangedWeaponType type);
    void AddAmmoSpecificWeapon(RangedWeapon* weapon);
    bool CheckIsThisWeaponControllerWeapon(const Weapon* weapon) const;
    void LostCurrentWeapon();
    void LostHalfOfAllWeapon();
    void UpdateAmmoText(RangedWeapon* weapon);
    const AttackTargetParameters& PendingAttack() const { return pending_; }

    static void Register(engine::TypeRegistry& registry);

  private:
    void MakeCurrent(int index);
    static void MarkNotOwned(const Weapon* weapon);

    int currentIndex_ = 0;
    engine::Ref<Weapon> current_;
    AttackTargetParameters pending_;
};

// The player's stored weapons: owned flags under the weapons' member names, and the money.
class PlayerStoreProfile : public engine::Behaviour {
  public:
    // Adds to the controller beside it every weapon of its children whose owned flag is stored true.
    void InitWeaponsProfile();
    static void SetMoney(int value);

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Weapon
