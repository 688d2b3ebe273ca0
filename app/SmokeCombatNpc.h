#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/SmokeCombat.h"

namespace DunorGame::Enemy {
class BaseNPC;
}

namespace app {

// The smoke steps of combat NPCs; NAME is a name the script gives an NPC it picked:
//   npc-pick NAME FACTION X Y Z     names the living NPC of that faction nearest to (X, Y, Z)
//   player-shoot X Y Z              the player's current gun fires once towards the point
//   expect-brain NAME [aggressive]  within 20 s the NPC runs its combat brain (aggressive, if asked)
//   expect-brain-target NAME PATH   within 20 s the brain's target is the entity on PATH
//   expect-brain-attack NAME        within 20 s the brain attacks its target (in range, on a straight path)
//   expect-quiet NAME               within 20 s the NPC runs its quiet controller again
//   npc-kill NAME                   the player's bullet kills the NPC; its place is noted
//   expect-npc-faction NAME FACTION
//   expect-npc-health NAME MIN MAX  the NPC's health lies in [MIN, MAX]
//   expect-drops NAME MIN           at least MIN pick-ups lie within 3 m of where the NPC died
//   expect-player-relation FACTION MIN MAX  the player's standing with the faction lies in [MIN, MAX]
//   expect-faction-fight A B        within 20 s a combat brain of faction A has one of faction B as its
//   target player-shoot-near NAME          the player's gun fires once into the ground 2 m to the NPC's right
//   player-near NAME DX DZ          the player stands at the NPC's place moved by (DX, 0, DZ)
// Empty when `w` is none of these; otherwise whether the step came true.
// The NPC the script named by npc-pick; empty when none was or it is gone.
DunorGame::Enemy::BaseNPC* PickedNpc(const std::string& name);

std::optional<bool> CombatNpcStep(const std::vector<std::string>& w, SmokeResolve resolve,
                                  const std::function<void()>& tick, std::string& problem);

}  // namespace app
