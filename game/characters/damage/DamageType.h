#pragma once

namespace DunorGame::Character {

// What dealt a hit; defences are kept per type.
enum class DamageType {
    Instant = 0,
    MeleeHit = 1,
    Bullet = 2,
    Explosion = 3,
    Water = 4,
    Collision = 5,
    Energy = 6,
};

// The effect shown where a hit lands.
enum class HitEffectType {
    Blood = 0,
    Sparks = 1,
};

}  // namespace DunorGame::Character
