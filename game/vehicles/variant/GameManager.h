#pragma once

#include "engine/core/Component.h"

namespace DunorGame::Game {

// The scene's game-variant flag: while it is set, killed NPCs drop no money and robot NPCs drop energy.
class GameManager : public engine::Behaviour {
  public:
    bool IsVexlonsGame = false;

    // Found in the scene by type on first use and kept; null when the scene has none.
    static GameManager* Instance();

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Game
