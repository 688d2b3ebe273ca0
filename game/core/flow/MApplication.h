#pragma once

#include "game/core/flow/Constants.h"

namespace DunorGame::GlobalComponent {

// The little state that outlives scene changes: the chosen level and the panel the menu opens on
// arrival. Set up once on first use (level 1, the screen kept awake); never stored in the profile.
class MApplication {
  public:
    static int CurrentLevel();
    static void SetCurrentLevel(int level);
    static Constants::MenuState MenuState();
    static void SetMenuState(Constants::MenuState state);

    // Made on first use; holds nothing of its own.
    static MApplication& instance();

    // Forgets the state so that the next use starts up again, as a new run does (tests).
    static void Reset();
};

}  // namespace DunorGame::GlobalComponent
