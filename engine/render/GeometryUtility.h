#pragma once

#include <array>
#include <span>

#include "engine/core/Bounds.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Plane.h"

namespace engine {

class Camera;

class GeometryUtility {
public:
    // Left, right, bottom, top, near, far; normals point into the frustum.
    static std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
    static std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& worldToClip);
    // True when the box lies inside or touches every plane's inner side.
    static bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds);
    // The point where three planes meet; false when two of them are parallel.
    static bool IntersectPlanes(const Plane& a, const Plane& b, const Plane& c, Vector3& point);
    // The world box around `bounds` moved by `matrix`.
    static Bounds TransformBounds(const Bounds& bounds, const Matrix4x4& matrix);
};

}  // namespace engine
