/*
 * Hands the death manager's reflection data, nested records included, to the shared type registry.
 */
#include "game/characters/death/DeathTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/characters/death/PlayerDieManager.h"

namespace DunorGame {

void RegisterCharactersDeathTypes() {
    Character::PlayerDieManager::Register(engine::TypeRegistry::Instance());
}

}  // namespace DunorGame
