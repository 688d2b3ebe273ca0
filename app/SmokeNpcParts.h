#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/SmokeCombat.h"

namespace app {

// The smoke steps of NPC body parts, drowned bodies and greetings (NPCs by scene path or by the name
// spawn-npc gave them):
//   shoot-part NPC PART DAMAGE      the player's shot from 4 m in front of the NPC at the middle of its
//                                   part (a path under the NPC) must land on that part, which passes the
//                                   DAMAGE on to the NPC
//   knock-into NPC FX FY FZ         the NPC falls as a ragdoll that can get up, its hips pushed by the
//                                   impulse (FX, FY, FZ), as a blast knocks it down
//   expect-drowned NPC              within 20 s the body knocked down above has drowned: the NPC is dead
//                                   and its ragdoll's hips float
//   expect-floating NPC MIN MAX SECONDS
//                                   within 20 s the drowned body's hips hang between MIN and MAX metres
//                                   high, and stay there for SECONDS
//   expect-greeting NPC true|false SECONDS
//                                   whether the NPC tries its greeting within SECONDS
// Empty when `w` is none of these; otherwise whether the step came true.
std::optional<bool> NpcPartsStep(const std::vector<std::string>& w, SmokeResolve resolve,
                                 const std::function<void()>& tick, std::string& problem);

}  // namespace app
