#pragma once

namespace DunorGame::Character {

// The side a damageable entity belongs to.
enum class Faction {
    NoneFaction = 0,
    Player = 1,
    Civilian = 2,
    Gang = 3,
    Police = 4,
    Military = 5,
    Rednecks = 6,
    Mafia = 7,
    Yakuza = 8,
    Transformer = 9,
};

// How one faction stands towards another.
enum class Relations {
    Friendly = 0,
    Neutral = 1,
    Hostile = 2,
};

}  // namespace DunorGame::Character
