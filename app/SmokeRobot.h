#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/SmokeCombat.h"

namespace app {

// The smoke steps of the park robot's fight and of NPCs knocked down; NAME is an NPC picked with
// npc-pick:
//   player-shoot-npc NAME        the player's current gun fires once from its muzzle at the NPC
//   expect-smash NAME SECONDS    within SECONDS the NPC's model plays its ground smash, and the blast of
//                                its own smash template has come from that template's pool and gone
//                                back to it (none left in use)
//   expect-npc-down NAME         the NPC lies as its ragdoll, its animated body put away
// Empty when `w` is none of these; otherwise whether the step came true. `tick` runs one frame.
std::optional<bool> RobotStep(const std::vector<std::string>& w, SmokeResolve resolve,
                              const std::function<void()>& tick, std::string& problem);

}  // namespace app
