#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/SmokeCombat.h"

namespace app {

// The smoke steps of the click-to-move demo:
//   load-scene NAME          loads a scene of the project's list (the demo is reached from no menu)
//   expect-scene NAME        NAME is the active scene now (no waiting)
//   expect-camera-target PATH
//                            the game camera follows the object (or its "CameraTarget" point)
//   expect-missing PATH      no active object at PATH
//   mark PATH / expect-still PATH MAX
//                            the object moved at most MAX metres since it was marked
//   click-world X Y Z        the mouse goes to where the game camera shows the world point and clicks
//                            there (a click on the ground is a destination)
//   click-object PATH        the same on the middle of the object's body (an enemy clicked is attacked)
//   click-screen X Y         the mouse clicks a screen pixel, counted from the top-left corner (negative
//                            values from the right or bottom edge), as the GUI panels are laid out
//   expect-marker X Z TOL    the waypoint marker is shown within TOL metres of (X, 0, Z)
//   expect-kills ZOMBIES WORMS
//                            the zombie counter's counts
// Empty when `w` is none of these; otherwise whether the step came true. `ticks` runs frames.
std::optional<bool> DemoStep(const std::vector<std::string>& w, SmokeResolve resolve,
                             const std::function<void(int)>& ticks, std::string& problem);

}  // namespace app
