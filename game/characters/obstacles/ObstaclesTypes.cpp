/*
 * Hands the climbing sensors' type to the engine's shared type registry when the game calls it.
 */
#include "game/characters/obstacles/ObstaclesTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/characters/obstacles/ClimbingSensors.h"

namespace DunorGame {

void RegisterCharactersObstaclesTypes() {
    Character::CharacterController::ClimbingSensors::Register(engine::TypeRegistry::Instance());
}

}  // namespace DunorGame
