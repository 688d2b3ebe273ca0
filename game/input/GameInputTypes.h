#pragma once

namespace DunorGame::InputSystem {

// Registers every component of the input chain: widgets, control panels, the input manager and
// its sources.
void RegisterGameInputTypes();

}  // namespace DunorGame::InputSystem
