/*
 * Makes the characters subsystem known to the engine and connects it to the audio code.
 * RegisterCharactersTypes passes the one type registry to the static Register of each class, so a
 * new registered type of this subsystem needs a line here. It then installs a function through
 * which audio code can ask for the player's transform without knowing the player classes.
 */
#include "game/characters/CharactersTypes.h"

#include "engine/core/Reflect.h"
#include "game/characters/animation/AnimationController.h"
#include "game/characters/damage/HitEntity.h"
#include "game/characters/factions/FactionsManager.h"
#include "game/characters/human/Human.h"
#include "game/characters/interactions/CharacterSensor.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/DontGoThroughThings.h"
#include "game/characters/player/Player.h"
#include "game/characters/player/PlayerInitializer.h"
#include "game/characters/player/SoundManager.h"
#include "game/characters/stats/CharacterStat.h"
#include "game/characters/stats/StatsProfile.h"
#include "game/core/sound/AudioSeams.h"

namespace DunorGame {

void RegisterCharactersTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    Character::Stats::CharacterStat::Register(r);
    Character::Stats::StatsProfile::Register(r);
    Character::HitEntity::Register(r);
    Character::FactionsManager::Register(r);
    Character::Human::Register(r);
    Character::Player::Register(r);
    Character::DontGoThroughThings::Register(r);
    Character::CharacterController::AnimationController::Register(r);
    Character::PlayerInitializer::Register(r);
    Character::CharacterController::SoundManager::Register(r);
    Character::PlayerInteractionsManager::Register(r);
    Character::CharacterSensor::Register(r);
    // The music, the radio and the ambient zones hear the world from the player.
    GlobalComponent::AudioSeams::PlayerTransform = []() -> engine::Transform* {
        // The player is looked up on each call and not stored, so a replaced player is picked up.
        // Without a player the result is null, which callers must expect.
        Character::Player* player = Character::PlayerInteractionsManager::Instance().Player();
        return player ? player->GetTransform() : nullptr;
    };
}

}  // namespace DunorGame
