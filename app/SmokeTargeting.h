#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/SmokeCombat.h"

namespace app {

// The smoke steps of aiming and climbing:
//   cast-from-camera FX FY FZ TX TY TZ  the targeting camera stands at F looking at T and the player
//                                       shoots through the crosshair, without scatter
//   expect-cast TYPE OBJECT ENTITY [X Y Z TOL]
//                                       the last cast: a TargetType member, the object hit and the
//                                       damageable entity (paths, or "none"), the hit point
//   place-on-crosshair PATH DIST DY     the object moves onto the camera ray through the crosshair,
//                                       DIST metres out and DY below it
//   expect-crosshair COLOUR [PATH]      "red", "normal" or "hidden"; with PATH the auto-aim target is
//                                       that object's collider, with "none" there is none
//   expect-obstacle X Y Z DX DZ TYPE    an ObstacleType member for a character standing at X Y Z
//                                       facing along DX DZ (3 m ahead, tops up to 3 m)
//   climb-check X Y Z YAW HAS TOP       the climbing sensors stand at X Y Z facing YAW degrees and
//                                       report a wall and a climb over the top as true/false
// Empty when `w` is none of these; otherwise whether the step came true.
std::optional<bool> TargetingStep(const std::vector<std::string>& w, SmokeResolve resolve,
                                  std::string& problem);

}  // namespace app
