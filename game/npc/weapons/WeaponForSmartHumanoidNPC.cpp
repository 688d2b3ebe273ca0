/*
 * Lends a pooled set of weapons to one NPC at a time. Init readies the weapons, hangs the two
 * placeholders in the NPC's hands and adds the weapons to the controller's list; DeInit reverses
 * this, so the case is whole again before it is pooled.
 */
#include "game/npc/weapons/WeaponForSmartHumanoidNPC.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/npc/base/BaseNPC.h"
#include "game/npc/status/SpecificNPCLinks.h"
#include "game/npc/weapons/SmartHumanoidWeaponController.h"

namespace DunorGame::Enemy {

namespace {
// Into the hand keeping the placeholder's local pose: the template places each weapon in its grip.
void Hang(engine::GameObject* placeholder, engine::GameObject* hand) {
    if (placeholder && hand) placeholder->GetTransform()->SetParent(hand->GetTransform(), false);
}
}  // namespace

void WeaponForSmartHumanoidNPC::Init(SmartHumanoidWeaponController* controller, BaseNPC* npc) {
    // Has to come before the placeholders move: the first gathering searches below this object,
    // and weapons already in the hands would not be found.
    WeaponsInitialize();
    if (SpecificNPCLinks* links = npc ? npc->SpecificNpcLinks.Get() : nullptr) {
        Hang(RightHandWeaponPlaceholder.Get(), links->RightHand.Get());
        Hang(LeftHandWeaponPlaceholder.Get(), links->LeftHand.Get());
    }
    currentWeaponController = controller;
    if (!controller) return;
    for (const engine::Ref<Weapon::Weapon>& w : weaponsInCase)
        if (w) controller->Weapons.push_back(w);
}

void WeaponForSmartHumanoidNPC::DeInit() {
    if (SmartHumanoidWeaponController* controller = currentWeaponController.Get())
        controller->Weapons.clear();
    currentWeaponController = nullptr;
    // Back under the case with their local pose kept, ready for the next NPC's hands.
    Hang(RightHandWeaponPlaceholder.Get(), GetGameObject());
    Hang(LeftHandWeaponPlaceholder.Get(), GetGameObject());
}

void WeaponForSmartHumanoidNPC::WeaponsInitialize() {
    // Both lists share their indices, with 0 standing in for melee weapons. A gun gathered with a
    // reserve of 90 and handed back with 12 starts the next fight with 90.
    if (gathered_) {
        for (size_t i = 0; i < weaponsInCase.size(); ++i)
            if (auto* ranged = dynamic_cast<Weapon::RangedWeapon*>(weaponsInCase[i].Get()))
                ranged->AmmoOutOfCartridgeCount = weaponsStartAmmo[i];
        return;
    }
    gathered_ = true;
    weaponsInCase.clear();
    weaponsStartAmmo.clear();
    for (Weapon::Weapon* w : GetComponentsInChildren<Weapon::Weapon>(true)) {
        weaponsInCase.emplace_back(w);
        auto* ranged = dynamic_cast<Weapon::RangedWeapon*>(w);
        weaponsStartAmmo.push_back(ranged ? ranged->AmmoOutOfCartridgeCount : 0);
        // Hidden until the controller takes one up, so that the NPC shows only its current weapon.
        w->GetGameObject()->SetActive(false);
    }
}

SmartHumanoidWeaponController* WeaponForSmartHumanoidNPC::CurrentWeaponController() const {
    return currentWeaponController.Get();
}

void WeaponForSmartHumanoidNPC::Register(engine::TypeRegistry& r) {
    r.Type<WeaponForSmartHumanoidNPC>("DunorGame.Enemy.WeaponForSmartHumanoidNPC")
        .Base<engine::Behaviour>()
        .Field("RightHandWeaponPlaceholder", &WeaponForSmartHumanoidNPC::RightHandWeaponPlaceholder)
        .Field("LeftHandWeaponPlaceholder", &WeaponForSmartHumanoidNPC::LeftHandWeaponPlaceholder);
}

}  // namespace DunorGame::Enemy
