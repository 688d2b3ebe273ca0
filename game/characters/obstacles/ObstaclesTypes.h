#pragma once

namespace DunorGame {

// Registers the climbing sensors.
void RegisterCharactersObstaclesTypes();

}  // namespace DunorGame
