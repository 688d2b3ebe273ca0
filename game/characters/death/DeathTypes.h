#pragma once

namespace DunorGame {

// The player's death manager and its records.
void RegisterCharactersDeathTypes();

}  // namespace DunorGame
