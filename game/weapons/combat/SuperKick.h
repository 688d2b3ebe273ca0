#pragma once

#include "engine/core/Component.h"

namespace DunorGame::Character {

// The player's super kick, on its trigger below the player.
class SuperKick : public engine::Behaviour {
  public:
    // True while a kick is being performed.
    static inline bool isInKickState = false;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Character
