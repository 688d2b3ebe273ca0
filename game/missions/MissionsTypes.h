#pragma once

namespace DunorGame {

// Registers the component types of the missions subsystem.
void RegisterMissionsTypes();

}  // namespace DunorGame
