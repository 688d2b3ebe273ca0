#pragma once

namespace DunorGame {

// Registers the tweener, the speed lines and the arm reach.
void RegisterCharactersHelpersTypes();

}  // namespace DunorGame
