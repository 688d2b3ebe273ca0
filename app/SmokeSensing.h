#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/SmokeCombat.h"

namespace app {

// The smoke steps of water, ground and knock-downs:
//   relocate PATH X Y Z [YAW]       the object is switched off, moved (facing YAW degrees) and on again,
//                                   so that the move counts as no speed
//   expect-water PATH true|false [SURFACE]
//                                   the object's water sensor (itself or a child) is in the water, at
//                                   that surface height (to 0.05)
//   expect-underwater true|false    the underwater camera effect is on
//   launch-at PATH DISTANCE SPEED   a heavy crate on "BigDynamic" flies at the object's back from
//                                   DISTANCE metres at SPEED m/s; it is gone a second after it reaches
//                                   the object
//   expect-ragdoll PATH TOL         within 20 s the human lies as a ragdoll whose bones, matched by name,
//                                   stand within TOL metres of the model's pose it replaced
//   expect-ragdoll-away PATH X Y Z D  the human lies as a ragdoll whose hips are at least D metres from
//                                   the point
// Empty when `w` is none of these; otherwise whether the step came true.
std::optional<bool> SensingStep(const std::vector<std::string>& w, SmokeResolve resolve,
                                const std::function<void()>& tick, std::string& problem);

}  // namespace app
