#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/SmokeCombat.h"

namespace app {

// The smoke steps of the player's death and return:
//   player-hit TYPE DAMAGE [PATH]   the player takes a hit of that DamageType, from the entity at PATH
//   death-watch                     from here on counts the deaths, the returns and the quest engine's
//                                   death events
//   expect-death-events D R Q       the counts since death-watch: deaths, returns, quest death events
//   expect-dead true|false          the player is dead
//   expect-alpha PATH MIN MAX       the alpha of the UI image's colour lies in [MIN, MAX]
//   player-money COUNT              the player's money changes by COUNT
//   expect-money VALUE              the player's money
// Empty when `w` is none of these; otherwise whether the step came true.
std::optional<bool> DeathStep(const std::vector<std::string>& w, SmokeResolve resolve, std::string& problem);

}  // namespace app
