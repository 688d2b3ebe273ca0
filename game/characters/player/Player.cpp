#include "game/characters/player/Player.h"

#include "engine/core/Reflect.h"
#include "game/characters/registry/EntityManager.h"

namespace DunorGame::Character {

void Player::Start() {
    stats.Init();
    EntityManager::Instance().RegisterPlayer(this);
    Initialization(true);
}

void Player::Register(engine::TypeRegistry& r) {
    Stats::StatsManager::Register(r);
    r.Type<Player>("DunorGame.Character.Player").Base<Human>().Field("stats", &Player::stats);
}

}  // namespace DunorGame::Character
