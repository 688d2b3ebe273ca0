#pragma once

namespace DunorGame {

// Registers the combat brain's component types.
void RegisterNpcBrainTypes();

}  // namespace DunorGame
