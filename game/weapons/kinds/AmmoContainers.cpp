/*
 * Gives weapons a shared ammunition count, which for a player's energy container is read live from
 * stamina.
 */
#include "game/weapons/kinds/AmmoContainers.h"

#include "engine/core/Reflect.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/Player.h"

namespace DunorGame::Weapon {

void EnergyAmmoContainer::Awake() {
    using Character::PlayerInteractionsManager;
    // The player is looked up only here, so setting IsPlayer after Awake leaves no stamina owner
    // and the count reads 0.
    if (IsPlayer && PlayerInteractionsManager::HasInstance())
        staminaOwner_ = PlayerInteractionsManager::Instance().Player();
}

int EnergyAmmoContainer::GetAmmoCount() const {
    if (!IsPlayer) return ammoCount;
    const Character::Player* p = staminaOwner_.Get();
    // Fractions are cut off: a stamina of 37.9 counts as 37 rounds, and 0.9 as none.
    return p ? static_cast<int>(p->stats.stamina.Current) : 0;
}

void JointAmmoContainer::Register(engine::TypeRegistry& r) {
    r.Type<JointAmmoContainer>("DunorGame.Weapon.JointAmmoContainer")
        .Base<engine::Behaviour>()
        .Field("AmmoName", &JointAmmoContainer::AmmoName)
        .Field("ammoCount", &JointAmmoContainer::ammoCount);
    // Registers the derived container too, so one call covers both.
    EnergyAmmoContainer::Register(r);
}

void EnergyAmmoContainer::Register(engine::TypeRegistry& r) {
    r.Type<EnergyAmmoContainer>("DunorGame.Weapon.EnergyAmmoContainer")
        .Base<JointAmmoContainer>()
        .Field("IsPlayer", &EnergyAmmoContainer::IsPlayer);
}

}  // namespace DunorGame::Weapon
