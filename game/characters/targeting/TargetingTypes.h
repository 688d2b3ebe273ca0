#pragma once

namespace DunorGame {

// Registers the targeting service and its result types.
void RegisterCharactersTargetingTypes();

}  // namespace DunorGame
