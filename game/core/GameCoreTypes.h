#pragma once

namespace DunorGame {

// Registers every type of the application core. Idempotent.
void RegisterGameCoreTypes();

}  // namespace DunorGame
