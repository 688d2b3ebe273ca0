#pragma once

namespace DunorGame::Enemy {

// What a combat NPC is doing. Waypoints is kept for the saved value's sake; nothing enters it.
enum class ActionState { None = 0, Waypoints = 1, Enemy = 2, RunOut = 3 };

}  // namespace DunorGame::Enemy
