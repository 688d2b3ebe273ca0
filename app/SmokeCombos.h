#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/SmokeCombat.h"

namespace app {

// The smoke steps of kill combos and their boosts:
//   expect-combo OVERALL WEAPON     the combo manager's overall and weapon multipliers
//   expect-combo-bar MIN MAX        the meter's bar reads within [MIN, MAX]
//   expect-boost PATH TYPE on|off   the boost of that type (a short name: DamageBurstCombo ...) on the
//                                   object runs or does not
//   expect-player NAME MIN MAX      the player's health, max-health, regen, speed (the move speed
//                                   multiplier), air-speed, damage (of the current weapon), knock-down
//                                   protection "steady" (1 when both hold, else 0) or experience
//   expect-sky MATERIAL             the sky drawn is that material (an asset path)
//   expect-light PATH R G B         the light's colour, to 0.01
//   expect-ambient R G B TOL        the ambient light, each channel to TOL
// Empty when `w` is none of these; otherwise whether the step came true.
std::optional<bool> ComboStep(const std::vector<std::string>& w, SmokeResolve resolve, std::string& problem);

}  // namespace app
