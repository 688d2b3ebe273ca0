#pragma once

#include "game/characters/human/Human.h"
#include "game/characters/stats/StatsManager.h"

namespace DunorGame::Character {

// The player avatar: for now its progress and its place in the entity registry.
class Player : public Human {
  public:
    Stats::StatsManager stats;

    // Loads the stats and registers the player.
    void Start() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Character
