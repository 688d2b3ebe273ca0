/*
 * Passes the shared type registry to the target manager, which registers its result enum too.
 */
#include "game/characters/targeting/TargetingTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/characters/targeting/TargetManager.h"

namespace DunorGame {

void RegisterCharactersTargetingTypes() {
    Character::TargetManager::Register(engine::TypeRegistry::Instance());
}

}  // namespace DunorGame
