/*
 * Registers the rope component with the engine's shared type registry, through a single function.
 */
#include "game/characters/abilities/rope/RopeTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/characters/abilities/rope/Rope.h"

namespace DunorGame {

void RegisterCharactersAbilitiesTypes() {
    RopeNamespace::Rope::Register(engine::TypeRegistry::Instance());
}

}  // namespace DunorGame
