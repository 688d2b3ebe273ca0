#pragma once

#include "game/characters/damage/HitEntity.h"
#include "game/npc/ragdoll/RagdollWakeUper.h"

namespace DunorGame::Enemy {

// The damage entity of a lying ragdoll; its wake-up logic sits on the same object.
class RagdollStatus : public Character::HitEntity {
  public:
    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Enemy
