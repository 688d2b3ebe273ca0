/*
 * Keeps the player's owned weapons, their ammunition and the money in the profile store and
 * carries them into the live weapon objects. InitWeaponsProfile must run first: it finds the
 * controller beside this component, loads the owned weapons and only then publishes the shared
 * instance. Later purchases and losses go through ChangeWeaponStatus, which writes the store and
 * changes the live weapon in one pass. Ammunition is read and saved under the joint container's
 * name when a ranged weapon has one, otherwise under the weapon's own name, so weapons that share
 * a container share one stored row.
 */
#include "game/weapons/store/PlayerStoreProfile.h"

#include "engine/core/EnumNames.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/core/profile/BaseProfile.h"
#include "game/weapons/controller/WeaponController.h"

namespace DunorGame::Shop {

using GlobalComponent::BaseProfile;
using Weapon::RangedWeapon;

namespace {
// A function-local static is built on first use, so it does not depend on the initialization order
// of other files.
engine::Ref<PlayerStoreProfile>& TheInstance() {
    static engine::Ref<PlayerStoreProfile> instance;
    return instance;
}

// Both public readers go through here. Exceptions derived from std::exception end here, so one
// unreadable row cannot stop the loading loop halfway through the weapons.
template <class T>
T ResolveStored(const std::string& key, const T& defaultValue) {
    try {
        return BaseProfile::ResolveValue<T>(key, defaultValue);
    } catch (const std::exception& e) {
        // The row stays as it is: a later write of the weapon replaces it, and nothing else is lost.
        engine::Log::Error("The stored weapon value \"" + key + "\" cannot be read (" + e.what() +
                           "); the default is used");
        return defaultValue;
    }
}
}  // namespace

bool ResolveStoredFlag(const std::string& key, bool defaultValue) {
    return ResolveStored<bool>(key, defaultValue);
}

int ResolveStoredCount(const std::string& key, int defaultValue) {
    return ResolveStored<int>(key, defaultValue);
}

// Throws rather than returning null; callers that may run before the player has loaded must ask
// HasInstance first.
PlayerStoreProfile* PlayerStoreProfile::Instance() {
    if (!TheInstance().Get()) throw engine::Exception("PlayerStoreProfile is not initialized");
    return TheInstance().Get();
}

bool PlayerStoreProfile::HasInstance() {
    return TheInstance().Get() != nullptr;
}

// Only the published instance clears the reference, so destroying a second profile leaves the
// first one reachable.
void PlayerStoreProfile::OnDestroy() {
    if (TheInstance().Get() == this) TheInstance().Reset();
}

int PlayerStoreProfile::Money() {
    return ResolveStoredCount("Money", 0);
}

// The value is stored as given, negative ones included; range checks belong to the caller. Being
// static, it works before an instance exists.
void PlayerStoreProfile::SetMoney(int value) {
    BaseProfile::StoreValue<int>(value, "Money");
}

const std::string* PlayerStoreProfile::NameOf(WeaponNameList name) {
    return engine::EnumNames::NameOf(name);
}

// Start skips this once it has run, but a direct second call repeats the whole load and overwrites
// live ammunition with the stored counts.
void PlayerStoreProfile::InitWeaponsProfile() {
    weaponController = GetComponent<Weapon::WeaponController>();
    for (WeaponProfile& entry : WeaponsManager) {
        Weapon::Weapon* weapon = entry.PlayerWeaponLink.Get();
        const std::string* name = NameOf(entry.WeaponName);
        if (!weapon || !name) continue;
        // Set before the ownership test, so weapons not yet bought know their list name too.
        weapon->WeaponNameInList = entry.WeaponName;
        if (!ResolveStoredFlag(*name, false)) continue;
        Weapon::WeaponController* controller = weaponController.Get();
        if (auto* ranged = dynamic_cast<RangedWeapon*>(weapon)) {
            if (controller) controller->AddWeaponInList(ranged);
            // With a joint container the stored count goes into the container, not the weapon.
            // Without one the whole count lands in the reserve, because the store does not record
            // how much of it was in the cartridge.
            if (Weapon::JointAmmoContainer* container = ranged->AmmoContainer.Get())
                container->SetAmmoCount(GetWeaponAmmo(container->AmmoName));
            else
                ranged->AmmoOutOfCartridgeCount = GetWeaponAmmo(*name);
        } else if (dynamic_cast<Weapon::MeleeWeapon*>(weapon)) {
            if (controller) controller->AddWeaponInList(weapon);
        }
    }
    // Published after the loop, so code that finds an instance finds its weapons loaded. An
    // instance that is already there keeps its place.
    if (!TheInstance().Get()) TheInstance() = this;
    initialized_ = true;
}

void PlayerStoreProfile::Start() {
    if (!initialized_) InitWeaponsProfile();
}

bool PlayerStoreProfile::GetWeaponAvaible(const std::string& weaponName) const {
    return ResolveStoredFlag(weaponName, false);
}

// A name that matches no entry changes nothing, not even the store. Before InitWeaponsProfile has
// set the controller, the flag and ammunition still change but the weapon list does not.
void PlayerStoreProfile::ChangeWeaponStatus(const std::string& weaponName, bool buy) {
    for (WeaponProfile& entry : WeaponsManager) {
        const std::string* name = NameOf(entry.WeaponName);
        if (!name || *name != weaponName) continue;
        BaseProfile::StoreValue<bool>(buy, weaponName);
        ChangeWeaponBullets(weaponName, buy);
        Weapon::Weapon* weapon = entry.PlayerWeaponLink.Get();
        if (Weapon::WeaponController* controller = weaponController.Get(); controller && weapon) {
            if (buy)
                controller->AddWeaponInList(weapon);
            else
                controller->RemoveWeaponFromList(weapon);
        }
    }
}

// Entries linked to a melee weapon or to nothing fail the cast and are skipped, so buying a knife
// stores a flag and no ammunition.
void PlayerStoreProfile::ChangeWeaponBullets(const std::string& weaponName, bool add) {
    for (WeaponProfile& entry : WeaponsManager) {
        const std::string* name = NameOf(entry.WeaponName);
        auto* ranged = dynamic_cast<RangedWeapon*>(entry.PlayerWeaponLink.Get());
        if (!name || *name != weaponName || !ranged) continue;
        if (add) {
            // The controller decides how a cartridge is added when there is one. Otherwise one
            // capacity goes to the reserve: 10 rounds with a capacity of 30 become 40.
            if (Weapon::WeaponController* controller = weaponController.Get())
                controller->AddAmmoSpecificWeapon(ranged);
            else
                ranged->AmmoOutOfCartridgeCount += ranged->AmmoCartridgeCapacity;
            // Saves the total after the addition, not the amount added, since the stored row holds
            // the whole ammunition.
            SaveWeaponsAmmo(ranged, ranged->AmmoCount());
        } else {
            ranged->AmmoOutOfCartridgeCount = 0;
            ranged->ammoInCartridgeCount = 0;
            BaseProfile::StoreValue<int>(0, AmmoKey(weaponName));
        }
    }
}

// Matches by object identity, not by name, which is what keeps a weapon of the same kind in other
// hands from overwriting the player's count.
void PlayerStoreProfile::SaveWeaponsAmmo(const Weapon::Weapon* savedWeapon, int ammoCount) const {
    if (!savedWeapon) return;
    for (const WeaponProfile& entry : WeaponsManager) {
        if (entry.PlayerWeaponLink.Get() != savedWeapon) continue;
        std::string name;
        if (auto* ranged = dynamic_cast<const RangedWeapon*>(savedWeapon))
            if (const Weapon::JointAmmoContainer* container = ranged->AmmoContainer.Get())
                name = container->AmmoName;
        // The container's name wins; the entry's own name is the fallback. GetWeaponAmmo chooses
        // in the same order, and the two must stay in step or a saved count would not be found
        // again.
        if (name.empty())
            if (const std::string* member = NameOf(entry.WeaponName)) name = *member;
        if (!name.empty()) SaveWeaponsAmmo(name, ammoCount);
    }
}

void PlayerStoreProfile::SaveWeaponsAmmo(const std::string& weaponName, int ammoCount) const {
    BaseProfile::StoreValue<int>(ammoCount, AmmoKey(weaponName));
}

// The first entry with the name decides which row is read. A ranged weapon with a container is
// redirected to the container's row; a name that matches no entry, as a container's may, is used
// directly. With the default suffix, "Rifle" without a container reads "RifleBullets", and a
// missing row counts as 0.
int PlayerStoreProfile::GetWeaponAmmo(const std::string& weaponName) const {
    for (const WeaponProfile& entry : WeaponsManager) {
        const std::string* name = NameOf(entry.WeaponName);
        if (!name || *name != weaponName) continue;
        if (auto* ranged = dynamic_cast<const RangedWeapon*>(entry.PlayerWeaponLink.Get()))
            if (const Weapon::JointAmmoContainer* container = ranged->AmmoContainer.Get())
                return ResolveStoredCount(AmmoKey(container->AmmoName), 0);
        break;
    }
    return ResolveStoredCount(AmmoKey(weaponName), 0);
}

// Null means either that no entry has the name or that the matching entry links no weapon;
// ownership is not checked.
Weapon::Weapon* PlayerStoreProfile::GetWeaponByName(WeaponNameList name) const {
    for (const WeaponProfile& entry : WeaponsManager)
        if (entry.WeaponName == name) return entry.PlayerWeaponLink.Get();
    return nullptr;
}

void PlayerStoreProfile::Register(engine::TypeRegistry& r) {
    r.Type<WeaponProfile>("DunorGame.Shop.PlayerStoreProfile.WeaponProfile")
        .Field("WeaponName", &WeaponProfile::WeaponName)
        .Field("PlayerWeaponLink", &WeaponProfile::PlayerWeaponLink);
    // BulletsInterline is part of each ammunition key, so changing its value in content leaves
    // counts saved under the old suffix unread.
    r.Type<PlayerStoreProfile>("DunorGame.Shop.PlayerStoreProfile")
        .Base<Weapon::WeaponAmmoStore>()
        .Field("WeaponsManager", &PlayerStoreProfile::WeaponsManager)
        .Field("BulletsInterline", &PlayerStoreProfile::BulletsInterline);
}

}  // namespace DunorGame::Shop
