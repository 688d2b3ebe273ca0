#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/SmokeCombat.h"

namespace app {

// The smoke steps of knock-down episodes, on NPCs by scene path or by a name spawn-npc gave:
//   expect-wake PATH STATE          within 20 s the NPC's ragdoll is in that wake-up state
//                                   (Ragdolled, BlendToAnim, Animated), or "none": its wake-up is
//                                   back in the pool
//   expect-recievers PATH N         the NPC's ragdoll carries N bone receivers, the head's five-fold
//   expect-walks-on PATH METRES     within 20 s the NPC, standing, moves that far from where it stands now
// Empty when `w` is none of these; otherwise whether the step came true.
std::optional<bool> RagdollStep(const std::vector<std::string>& w, SmokeResolve resolve,
                                const std::function<void()>& tick, std::string& problem);

}  // namespace app
