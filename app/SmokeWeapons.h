#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/SmokeCombat.h"

namespace app {

// The smoke steps of weapons, on weapon objects by path:
//   weapon-take HOLDER TEMPLATE     the holder takes up a copy of the weapon template (an asset path);
//                                   its shots deal their damage as the player's weapon controller does
//   gun-fire WEAPON                 the holder's shot from the camera through the crosshair
//   gun-fire-at WEAPON TARGET       a shot from the muzzle at the entity on the target object
//   melee-swing WEAPON              the hand-to-hand weapon's first swing
//   expect-gun-ammo GUN CART REST   the gun's cartridge and the rest of its ammunition
//   expect-gun-state GUN STATE      Idle, Shoot, Recharge or ShootInFriendly, as asked for now
//   place-in-crosshair PATH METRES  the object stands that far along the camera's line through the
//                                   crosshair, its middle a metre above its feet
//   place-before HOLDER PATH METRES the object stands that far ahead of the holder, facing it
//   player-relation FACTION AMOUNT  the player's standing with the faction moves by AMOUNT
// Empty when `w` is none of these; otherwise whether the step came true.
std::optional<bool> WeaponKindStep(const std::vector<std::string>& w, SmokeResolve resolve,
                                   std::string& problem);

}  // namespace app
