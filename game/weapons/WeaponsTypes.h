#pragma once

namespace DunorGame {

// Registers the component types of the weapons subsystem.
void RegisterWeaponsTypes();

}  // namespace DunorGame
