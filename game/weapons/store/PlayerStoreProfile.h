#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/weapons/WeaponNameList.h"
#include "game/weapons/kinds/WeaponServices.h"

namespace DunorGame::Weapon {
class Weapon;
class WeaponController;
}  // namespace DunorGame::Weapon

namespace DunorGame::Shop {

// The player's stored weapons: an owned flag under each weapon's member name and its whole ammunition
// under the name + "Bullets", both in the profile store; the money shares its key with the stats.
class PlayerStoreProfile : public Weapon::WeaponAmmoStore {
  public:
    // One storable weapon: its identifier and the weapon object under the player.
    struct WeaponProfile {
        WeaponNameList WeaponName = WeaponNameList::None;
        engine::Ref<Weapon::Weapon> PlayerWeaponLink;
    };

    std::vector<WeaponProfile> WeaponsManager;
    std::string BulletsInterline = "Bullets";

    // Throws "PlayerStoreProfile is not initialized" before the player's start-up.
    static PlayerStoreProfile* Instance();
    static bool HasInstance();

    static int Money();
    static void SetMoney(int value);

    // Gives the controller beside it every owned weapon with its stored ammunition.
    void InitWeaponsProfile();
    bool GetWeaponAvaible(const std::string& weaponName) const;
    // Buys (true) or loses (false) every entry of that name: flag, ammunition and the controller's list.
    void ChangeWeaponStatus(const std::string& weaponName, bool buy);
    // Adds one cartridge, or empties the weapon, for the entries of that name that are ranged.
    void ChangeWeaponBullets(const std::string& weaponName, bool add);
    // Stored only for weapons that an entry links; every NPC weapon is left out.
    void SaveWeaponsAmmo(const Weapon::Weapon* savedWeapon, int ammoCount) const override;
    void SaveWeaponsAmmo(const std::string& weaponName, int ammoCount) const;
    int GetWeaponAmmo(const std::string& weaponName) const;
    Weapon::Weapon* GetWeaponByName(WeaponNameList name) const;

    Weapon::WeaponController* Controller() const { return weaponController.Get(); }

    // After the controller's own start when nothing started the player earlier.
    void Start() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    std::string AmmoKey(const std::string& weaponName) const { return weaponName + BulletsInterline; }
    static const std::string* NameOf(WeaponNameList name);

    engine::Ref<Weapon::WeaponController> weaponController;
    bool initialized_ = false;
};

// A stored value that does not read as its type is logged and read as the default, so that one bad
// row costs only itself.
bool ResolveStoredFlag(const std::string& key, bool defaultValue);
int ResolveStoredCount(const std::string& key, int defaultValue);

}  // namespace DunorGame::Shop

namespace DunorGame::Weapon {
using Shop::PlayerStoreProfile;
}
