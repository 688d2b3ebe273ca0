#pragma once

namespace DunorGame::Character {

// What a cast found, as the weapons read it.
enum class TargetType { Enemy = 0, Default = 1, UseObject = 2, None = 3 };

}  // namespace DunorGame::Character
