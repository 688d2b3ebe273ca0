#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace app {

using SmokeResolve = engine::GameObject* (*)(const std::string& path);

// The smoke steps of fights and blasts:
//   hit PATH DAMAGE                 the player deals a bullet hit to the entity on the object
//   expect-health PATH MIN MAX      the entity's health lies in [MIN, MAX]
//   expect-away PATH X Y Z MIN      the object stands at least MIN metres from (X, Y, Z)
//   expect-pool-in-use TEMPLATE N   N copies of the template (an asset path) are out of the pool
//   fire PATH TARGET                the player fires the launcher on the object at the target
//                                   object's chest
//   fire-dir PATH DX DY DZ          the player fires the launcher in a direction
//   place PATH X Y Z                puts the object there, at rest
//   expect-near PATH X Y Z MAX      the object stands at most MAX metres from (X, Y, Z)
//   remember-health PATH            notes the entity's health
//   expect-health-kept PATH         the entity's health is the one noted
// Empty when `w` is none of these; otherwise whether the step came true.
std::optional<bool> CombatStep(const std::vector<std::string>& w, SmokeResolve resolve, std::string& problem);

}  // namespace app
