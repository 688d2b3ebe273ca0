/*
 * Builds a player with a weapon list, a store profile and an ammunition counter for tests of the
 * weapon controller. SetUp only registers types; MakePlayer builds the scene, so a derived test
 * decides when that happens and can store ownership flags before it. Weapons join the list in the
 * order they are created, which is why the fist comes first and is the one selected at the start.
 * The inactive pistol and shotgun stay out of the list until the profile marks them as owned.
 */
#pragma once

#include <string>

#include "engine/render/RenderTypes.h"
#include "engine/ui/Text.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/visuals/ShotVisuals.h"
#include "tests/game/characters/CharacterFixture.h"

namespace weapons_test {

using characters_test::Faction;
using characters_test::HitEntity;
using DunorGame::Shop::PlayerStoreProfile;
using DunorGame::Shop::WeaponNameList;
using DunorGame::Weapon::MeleeWeapon;
using DunorGame::Weapon::RangedWeapon;
using DunorGame::Weapon::RangedWeaponType;
using DunorGame::Weapon::WeaponController;
using DunorGame::Weapon::WeaponType;
using engine::Vector3;

// The player with its weapon controller, store profile and HUD counter, and the weapons of the player
// template: the bare hands, the starting rifle and a bat active; a pistol and a shotgun for sale.
class PlayerWeaponsTest : public characters_test::CharacterTest {
  protected:
    void SetUp() override {
        CharacterTest::SetUp();
        engine::RegisterRenderTypes();
        DunorGame::Weapon::RegisterWeaponsVisualsTypes();
    }

    // Builds the player; `owned` flags are stored first, as a earlier run would have left them.
    void MakePlayer() {
        player = AddPlayer();
        engine::GameObject* hud = GameObject("AmmoText");
        counter = hud->AddComponent<engine::Text>();
        profile = player->GetGameObject()->AddComponent<PlayerStoreProfile>();
        controller = player->GetGameObject()->AddComponent<WeaponController>();
        // Set before Initialization, which logs an error for a player whose counter is missing.
        controller->AmmoText = counter;
        fist = Weapon<MeleeWeapon>("Fist", WeaponNameList::None, true);
        fist->WeaponType = WeaponType::Melee;
        // Unique weapons are passed over when weapons are lost, so the player always keeps the
        // bare hands.
        fist->Unique = true;
        rifle = Weapon<RangedWeapon>("M4MB", WeaponNameList::M4A1, true);
        rifle->RangedWeaponType = RangedWeaponType::AssaultRifle;
        rifle->Damage = 25;
        bat = Weapon<MeleeWeapon>("Bat", WeaponNameList::Bat, true);
        bat->WeaponType = WeaponType::Melee;
        // Inactive and with no ammunition, which replaces the 10 and 20 that the helper gives each
        // ranged weapon. A shot or a selection by type therefore needs ammunition to be given
        // first.
        glock = Weapon<RangedWeapon>("Glock", WeaponNameList::Glock, false);
        glock->AmmoCartridgeCapacity = 7;
        glock->ammoInCartridgeCount = 0;
        glock->AmmoOutOfCartridgeCount = 0;
        shotgun = Weapon<RangedWeapon>("Shotgun", WeaponNameList::Shotgun, false);
        shotgun->RangedWeaponType = RangedWeaponType::Shotgun;
        shotgun->AmmoCartridgeCapacity = 4;
        shotgun->ammoInCartridgeCount = 0;
        shotgun->AmmoOutOfCartridgeCount = 0;
        // Ties each stored weapon name to its object. The fist is not in it, as it has no name in
        // the store list.
        profile->WeaponsManager = {{WeaponNameList::M4A1, rifle},
                                   {WeaponNameList::Bat, bat},
                                   {WeaponNameList::Glock, glock},
                                   {WeaponNameList::Shotgun, shotgun}};
        // The player's start-up order.
        controller->Initialization();
        profile->InitWeaponsProfile();
    }

    // The object is parented and switched on or off before the weapon is added, so a weapon for
    // sale does not wake up on creation. Note the two names: `name` is the object's and is what
    // InitWeapon looks for, while `id` is the one that ownership and bullets are stored under. The
    // rifle is "M4MB" by the first and M4A1 by the second.
    template <class T>
    T* Weapon(const char* name, WeaponNameList id, bool active) {
        engine::GameObject* go = GameObject(name);
        go->GetTransform()->SetParent(player->GetTransform());
        go->SetActive(active);
        T* w = go->AddComponent<T>();
        w->WeaponNameInList = id;
        // Compiled only for ranged weapons; the muzzle and ammunition fields are not needed for a
        // melee weapon.
        if constexpr (std::is_base_of_v<RangedWeapon, T>) {
            engine::GameObject* muzzle = GameObject("Muzzle");
            muzzle->GetTransform()->SetParent(go->GetTransform());
            w->Muzzle = muzzle->GetTransform();
            w->AttackDelay = 0.1f;
            w->AmmoCartridgeCapacity = 10;
            // A full cartridge of 10 and a reserve of 20, which the counter shows as "10 / 20".
            w->ammoInCartridgeCount = 10;
            w->AmmoOutOfCartridgeCount = 20;
        }
        return w;
    }

    // Joins the object names in list order, for example "Fist,M4MB,Bat", so one comparison checks
    // both membership and order. An empty list gives an empty string.
    std::string Names() const {
        std::string out;
        for (const auto& w : controller->Weapons)
            out += (out.empty() ? "" : ",") + w->GetGameObject()->GetName();
        return out;
    }

    // Null until MakePlayer has run. The objects belong to the scene, so the fixture frees none of
    // them.
    DunorGame::Character::Player* player = nullptr;
    engine::Text* counter = nullptr;
    PlayerStoreProfile* profile = nullptr;
    WeaponController* controller = nullptr;
    MeleeWeapon* fist = nullptr;
    RangedWeapon* rifle = nullptr;
    MeleeWeapon* bat = nullptr;
    RangedWeapon* glock = nullptr;
    RangedWeapon* shotgun = nullptr;
};

}  // namespace weapons_test
