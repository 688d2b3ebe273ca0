#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/SmokeCombat.h"

namespace app {

// The smoke steps of the game camera:
//   place PATH X Y Z                 puts the object there (its body follows)
//   walk PATH X Y Z SECONDS          walks it there in a straight line, frame by frame, facing the way
//   camera-mode NAME [fast]          the manager switches to "start", "dead", "fly" (its linked modes)
//                                    or the mode on the object at NAME
//   expect-camera-mode PATH          the active mode is the one on the object
//   expect-camera-param PATH NAME MIN MAX
//                                    the blended value of the Range parameter of that object's
//                                    configuration lies in [MIN, MAX]
//   expect-camera-distance MIN MAX   the camera stands so far from the active mode's look-at point
//   expect-camera-pitch MIN MAX      its pitch in degrees (positive looking down)
//   expect-camera-heading-to PATH MINDOT
//                                    the camera's flat heading points at the object (cosine >= MINDOT)
//   mark-camera / expect-camera-moved MIN MAX
//                                    how far the camera went since the mark
//   expect-effect PATH KIND true|false
//                                    the camera effect of that kind (its short type name) plays
//   expect-blend idle|running        the manager's blend between modes
// Empty when `w` is none of these; otherwise whether the step came true. `ticks` runs frames.
std::optional<bool> CameraStep(const std::vector<std::string>& w, SmokeResolve resolve,
                               const std::function<void(int)>& ticks, std::string& problem);

}  // namespace app
