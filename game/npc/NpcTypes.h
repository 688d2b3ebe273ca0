#pragma once

namespace DunorGame {

// Registers the component types of the NPC subsystem.
void RegisterNpcTypes();

}  // namespace DunorGame
