#pragma once

#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

// The one generator behind all game randomness, so that a seed repeats a run. Main thread only.
// xoshiro128** with our own mappings: the same seed gives the same numbers on every compiler and
// standard library. Until InitState is called the seed comes from the system.
class Random {
  public:
    struct State {
        std::uint32_t s[4];
        bool operator==(const State&) const = default;
    };

    static void InitState(std::uint32_t seed);
    // Saving and restoring lets one part of the game draw numbers without disturbing another.
    static State GetState();
    static void SetState(const State& state);

    // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform in [minInclusive, maxInclusive], both ends reachable; the bounds may come in either order.
    static float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends included.
    static float Value();
    static std::uint32_t NextUInt();

    // Uniform inside the unit ball / disc (length <= 1), on the unit sphere, over all rotations.
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
    static Vector3 OnUnitSphere();
    static Quaternion RotationUniform();
};

}  // namespace engine
