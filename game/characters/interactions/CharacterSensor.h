#pragma once

#include "engine/core/Component.h"

namespace DunorGame::Character {

// The player's proximity trigger, on a child of the player. A quiet NPC that comes into it greets the
// player. Other code recognises the player by a collider that carries it.
class CharacterSensor : public engine::Behaviour {
  public:
    void OnTriggerEnter(engine::Collider* other) override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Character
