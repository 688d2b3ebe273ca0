#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/SmokeCombat.h"

namespace app {

// The smoke steps of the sector grid and the stash:
//   expect-sector N                 within 20 s, the grid's viewer (the main camera) is in sector N; the
//                                   frame in which it arrives has run whole when the step returns
//   expect-stash-settled            within 20 s, the stash has filed its objects, has no switch left to
//                                   make, and every managed object is in its sector's state (on in the
//                                   active sectors, else off)
// Empty when `w` is none of these; otherwise whether the step came true.
std::optional<bool> SectorStep(const std::vector<std::string>& w, SmokeResolve resolve,
                               const std::function<void()>& tick, std::string& problem);

}  // namespace app
