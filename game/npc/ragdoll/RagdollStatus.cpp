#include "game/npc/ragdoll/RagdollStatus.h"

#include "engine/core/Reflect.h"

namespace DunorGame::Enemy {

void RagdollStatus::Register(engine::TypeRegistry& r) {
    r.Type<RagdollStatus>("DunorGame.Enemy.RagdollStatus").Base<Character::HitEntity>();
}

}  // namespace DunorGame::Enemy
