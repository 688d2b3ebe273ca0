#include "game/characters/CharactersTypes.h"

#include "engine/core/Reflect.h"
#include "game/characters/damage/HitEntity.h"
#include "game/characters/factions/FactionsManager.h"
#include "game/characters/human/Human.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/Player.h"
#include "game/characters/stats/CharacterStat.h"
#include "game/characters/stats/StatsProfile.h"

namespace DunorGame {

void RegisterCharactersTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    Character::Stats::CharacterStat::Register(r);
    Character::Stats::StatsProfile::Register(r);
    Character::HitEntity::Register(r);
    Character::FactionsManager::Register(r);
    Character::Human::Register(r);
    Character::Player::Register(r);
    Character::PlayerInteractionsManager::Register(r);
}

}  // namespace DunorGame
