#pragma once

#include "game/characters/damage/HitEntity.h"

namespace DunorGame::Enemy {

// The damage entity of a lying ragdoll; its wake-up logic sits on the same object.
class RagdollStatus : public Character::HitEntity {
  public:
    static void Register(engine::TypeRegistry& registry);
};

// One knock-down episode of a character.
class RagdollWakeUper : public engine::Behaviour {
  public:
    // Ends the episode: the character stays dead when mainObjectDead, and its death is reported when
    // callOnDieEvent.
    virtual void DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent) = 0;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Enemy
