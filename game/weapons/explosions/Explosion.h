#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace DunorGame::Character {
class HitEntity;
}

namespace DunorGame::Effects {

// A pooled explosion: damages and pushes what is in range on behalf of its initiator.
class Explosion : public engine::Behaviour {
  public:
    float MaxDamage = 100;
    float ExplosionRange = 5;
    float ExplosionForce = 500;

    // Explodes at once, sparing the given objects, and goes back to the pool.
    void Init(Character::HitEntity* initiator, const std::vector<engine::GameObject*>& spare);

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Effects
