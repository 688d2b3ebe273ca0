#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/SmokeCombat.h"
#include "game/characters/animation/AnimationControllerTypes.h"

namespace app {

// The smoke steps of the player on foot:
//   set-pose PATH X Y Z YAW         puts the object (and its body, at rest) there, facing YAW degrees
//   expect-near PATH X Y Z TOL      the object stands within TOL metres of (X, Y, Z)
//   expect-anim-state NAME          the player's animation state (an AnimState member name)
//   expect-move-state NAME          the player's move state (a MoveState member name)
//   expect-grounded true|false      the player's animation controller stands on the ground
//   expect-gliding true|false       the player glides
//   expect-stamina MIN MAX          the player's stamina lies in [MIN, MAX]
//   expect-speed MIN MAX            the player's horizontal speed (m/s) lies in [MIN, MAX]
//   expect-height MIN MAX           the player's feet are between MIN and MAX metres high
//   expect-facing X Z MIN           the player faces (X, 0, Z) with a cosine of at least MIN
//   report-player                   prints where the player is and what it does
//   camera-follow PATH              the camera follows the object instead of the player
// Empty when `w` is none of these; otherwise whether the step came true.
// The script names of the player's animation states (the AnimState member names), for every step that
// names one.
const std::map<std::string, DunorGame::Character::CharacterController::AnimState>& AnimStateNames();

std::optional<bool> PlayerStep(const std::vector<std::string>& w, SmokeResolve resolve, std::string& problem);

}  // namespace app
