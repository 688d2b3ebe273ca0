/*
 * Enters the stat display, the pick-up manager, the minimap and the shop manager into the shared
 * type registry, each through its own Register, which holds the type's name and fields.
 */
#include "game/progression/ProgressionTypes.h"

#include "engine/core/Reflect.h"
#include "game/progression/map/MiniMap.h"
#include "game/progression/pickups/PickUpManager.h"
#include "game/progression/shop/ShopManager.h"
#include "game/progression/stats/CharacterStatDisplay.h"

namespace DunorGame {

void RegisterProgressionTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    Character::Stats::CharacterStatDisplay::Register(r);
    PickUps::PickUpManager::Register(r);
    MiniMap::MiniMap::Register(r);
    Shop::ShopManager::Register(r);
}

}  // namespace DunorGame
