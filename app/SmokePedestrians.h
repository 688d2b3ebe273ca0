#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/SmokeCombat.h"

namespace app {

// The smoke steps of walking NPCs and respawn points:
//   remember-walkers              notes where every pedestrian out of the pool stands
//   expect-walkers N              within 20 s, at least N pedestrians out of the pool walk a sidewalk
//                                 lane (a pedestrian controller with a segment)
//   expect-walkers-moved N D      at least N of the remembered pedestrians have moved more than D
//                                 metres, and every one of them is within 2.5 m of its lane's line
//   kill-spawned POINT            kills the object a respawn point holds (a scene path)
//   expect-spawn POINT STATE      within 20 s the point is "holding" an object or "waiting"
//   toggle-active PATH            switches the object off and on again, as the stash manager does
// Empty when `w` is none of these; otherwise whether the step came true.
std::optional<bool> PedestrianStep(const std::vector<std::string>& w, SmokeResolve resolve,
                                   const std::function<void()>& tick, std::string& problem);

}  // namespace app
