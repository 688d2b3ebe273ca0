#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/SmokeCombat.h"

namespace app {

// The smoke steps of a combat NPC's body and weapons:
//   combat-npc TEMPLATE NAME X Y Z CASE [stand-in]
//                                         takes the NPC template (an asset path) from the pool at
//                                         (X, Y, Z), named NAME, and fits the weapon case CASE (an
//                                         asset path): it runs its own combat brain, as a fighter, when
//                                         the template has one and "stand-in" is not asked for, else a
//                                         stand-in that only starts body and weapons
//   combat-npc-attack NAME TARGET SECONDS for SECONDS of game time the NPC attacks the entity at TARGET:
//                                         its own brain is shown the target; the stand-in faces it and
//                                         attacks frame by frame as a brain would
//   expect-npc-weapon NAME WEAPON         the NPC's weapon in hand has that object name
//   expect-npc-shots NAME MIN             the NPC's gun has fired at least MIN shots since it was armed,
//                                         from a shooting state of the model's animator
// Empty when `w` is none of these; otherwise whether the step came true.
std::optional<bool> NpcCombatStep(const std::vector<std::string>& w, SmokeResolve resolve,
                                  const std::function<void()>& tick, std::string& problem);

}  // namespace app
