/*
 * Puts the quest and metro managers into the shared type registry; the Metro type comes in through
 * MetroManager::Register.
 */
#include "game/missions/MissionsTypes.h"

#include "engine/core/Reflect.h"
#include "game/missions/metro/MetroManager.h"
#include "game/missions/quests/QwestManager.h"

namespace DunorGame {

void RegisterMissionsTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    GlobalComponent::Qwest::QwestManager::Register(r);
    GlobalComponent::MetroManager::Register(r);
}

}  // namespace DunorGame
