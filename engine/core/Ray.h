#pragma once

#include "engine/core/Vector3.h"

namespace engine {

// A half-line. The constructor normalises the direction, so GetPoint(d) lies d units along it;
// assigning direction directly skips that.
struct Ray {
    Vector3 origin;
    Vector3 direction;

    Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction)
        : origin(origin), direction(direction.Normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
