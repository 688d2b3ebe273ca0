#pragma once

namespace DunorGame::Weapon {

// Registers the kill-combo manager, the special weapons' combo controller and the combo boosts.
void RegisterWeaponsCombosTypes();

}  // namespace DunorGame::Weapon
