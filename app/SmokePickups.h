#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/SmokeCombat.h"

namespace app {

// The smoke steps of pick-ups:
//   find-pickup NAME KIND X Y Z R   a placed pick-up of KIND (Money, Bullets, Health, Energy) lies within
//                                   R metres of (X, Y, Z); the script calls it NAME from here on
//   drop-pickup NAME KIND X Y Z     the scene's pick-up manager places one at (X, Y, Z): KIND is Money,
//                                   Energy, Health<Size> (Small, Medium, Large, Random) or Bullets<Weapon>
//   expect-pickup NAME STATE        "placed" (out of its pool, not taken) now; "taken" (back in its pool and
//                                   taken) or "cleared" (back, not taken) within 20 s
//   pose-north-of NAME D            the player stands D metres north of the pick-up, facing south
//   expect-sound CLIP               an audio source plays the clip (a path ending)
//   remember-money                  notes the player's money
//   expect-money-gain MIN MAX       the player's money rose by MIN to MAX since it was noted
// Empty when `w` is none of these; otherwise whether the step came true.
std::optional<bool> PickupStep(const std::vector<std::string>& w, SmokeResolve resolve,
                               const std::function<void()>& tick, std::string& problem);

}  // namespace app
