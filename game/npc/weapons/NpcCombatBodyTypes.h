#pragma once

namespace DunorGame {

// Registers the combat NPC's body: its animation driver, weapon case, weapon controller and the
// animator state hooks that fire its weapons.
void RegisterNpcCombatBodyTypes();

}  // namespace DunorGame
