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
//   expect-near PATH X Y Z MAX      the object stands at most MAX metres from (X, Y, Z)
//   remember-health PATH            notes the entity's health
//   expect-health-kept PATH         the entity's health is the one noted
//   expect-health-lost PATH MIN MAX the entity has lost between MIN and MAX health since it was noted
// Empty when `w` is none of these; otherwise whether the step came true.
std::optional<bool> CombatStep(const std::vector<std::string>& w, SmokeResolve resolve, std::string& problem);

// The smoke steps of the player's weapons:
//   weapon-select NAME              the player's weapon controller selects the weapon of that object name
//   weapon-switch left|right        as the switch control does
//   expect-weapon NAME              the selected weapon's object name
//   weapon-fire PATH                one attack on the entity at PATH, carried out as the shooting state does
//   expect-fire-state STATE         the selected gun's fire state (asking it may start a reload)
//   expect-ammo NAME CART RESERVE   a weapon's cartridge and reserve
//   expect-listed NAME true|false   the weapon is in the controller's list
//   weapon-buy NAME                 the store profile buys the weapon (a WeaponNameList member)
//   expect-text PATH TEXT...        the object's UI text, shown
//   shot-trace PATH                 the selected gun's trace towards the object, as a shot draws it
std::optional<bool> WeaponStep(const std::vector<std::string>& w, SmokeResolve resolve, std::string& problem);

}  // namespace app
