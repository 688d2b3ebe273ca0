#pragma once

namespace DunorGame {

// Registers the NPC bodies, their controllers, voices, body parts and the sidewalk graph, and gives
// the respawn points their way to NPCs, the entity registry and pick-ups.
void RegisterNpcControllerTypes();

}  // namespace DunorGame
