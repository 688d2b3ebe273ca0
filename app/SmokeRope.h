#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/SmokeCombat.h"

namespace app {

// The smoke steps of the grapple rope and super flight:
//   rope-shoot X Y Z                the camera turns so that the crosshair lies on the point, and the rope
//                                   key is held until the player's controller has taken the shot
//   expect-rope STATE true|false    the controller's rope stage (a RopeShootState member name) and whether
//                                   the rope is active
//   expect-rope-line STATE          the rope's line (a RopeNamespace State member name)
//   wait-rope STATE SECONDS         until the rope stage is STATE with the rope let go of, at most SECONDS
//   wait-grounded SECONDS           until the player stands on the ground, at most SECONDS
//   expect-super-flying true|false  the controller flies
//   camera-turn-to DX DZ            the look keys turn the game camera until it heads along (DX, DZ)
//   camera-pitch-to DEGREES         the look keys pitch it until it looks down by DEGREES
// Empty when `w` is none of these; otherwise whether the step came true. `tick` runs one frame.
std::optional<bool> RopeStep(const std::vector<std::string>& w, SmokeResolve resolve,
                             const std::function<void()>& tick, std::string& problem);

}  // namespace app
