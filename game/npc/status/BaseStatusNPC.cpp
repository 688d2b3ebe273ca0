#include "game/npc/status/BaseStatusNPC.h"

#include "engine/core/Reflect.h"

namespace DunorGame::Enemy {

void BaseStatusNPC::Register(engine::TypeRegistry& r) {
    r.Type<BaseStatusNPC>("DunorGame.Enemy.BaseStatusNPC").Base<Character::HitEntity>();
}

}  // namespace DunorGame::Enemy
