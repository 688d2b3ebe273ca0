#pragma once

#include "engine/core/Component.h"

namespace DunorGame::Character {

// The player's proximity trigger. Pick-ups and quest points recognise the player by this component on
// the collider that enters them.
class CharacterSensor : public engine::Behaviour {
  public:
    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Character
