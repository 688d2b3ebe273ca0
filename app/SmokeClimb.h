#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/SmokeCombat.h"

namespace app {

// The smoke steps of vaulting, climbing and smashing:
//   wait-anim-state NAME [SECONDS]      frames until the player's animation state is NAME (an AnimState
//                                       member name), at most SECONDS (10 by default)
//   wait-animator-state NAME [SECONDS]  the same for the player animator's base-layer state (its current
//                                       one, or the one it blends into)
//   expect-camera-set NAME              the active camera mode's configuration uses the parameter set NAME
//   expect-speed-lines MIN MAX          the speed lines' depth in front of the camera lies in [MIN, MAX]
// Empty when `w` is none of these; otherwise whether the step came true.
std::optional<bool> ClimbStep(const std::vector<std::string>& w, SmokeResolve resolve,
                              const std::function<void()>& tick, std::string& problem);

}  // namespace app
