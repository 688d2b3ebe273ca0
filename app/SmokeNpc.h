#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/SmokeCombat.h"

namespace engine {
class GameObject;
}

namespace app {

// The NPC that spawn-npc named so, wherever it is now (a pooled NPC is parked out of reach of scene
// paths); none when no NPC of that name was spawned or it is gone.
engine::GameObject* SpawnedNpc(const std::string& name);

// The smoke steps of NPCs:
//   spawn-npc TEMPLATE NAME X Y Z   takes a copy of the NPC template (an asset path) from the pool at
//                                   (X, Y, Z), named NAME
//   expect-npc NAME STATE           within 20 s the NPC (a scene path, or a NAME spawned above) is
//                                   "animated", lies as a "ragdoll", or is "dead" and back in its pool
// Empty when `w` is none of these; otherwise whether the step came true.
std::optional<bool> NpcStep(const std::vector<std::string>& w, SmokeResolve resolve,
                            const std::function<void()>& tick, std::string& problem);

}  // namespace app
