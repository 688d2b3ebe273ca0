#pragma once

namespace DunorGame {

// Registers the rope's line.
void RegisterCharactersAbilitiesTypes();

}  // namespace DunorGame
