/*
 * Containment, overlap, ray and distance tests for an axis-aligned box, all built on its Min and
 * Max corners. Faces belong to the box, so boxes that just touch do intersect.
 */
#include "engine/core/Bounds.h"

#include <limits>
#include <utility>

namespace engine {

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 min = Min(), max = Max();
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
           point.z <= max.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 min = Min(), max = Max();
    const Vector3 otherMin = other.Min(), otherMax = other.Max();
    return min.x <= otherMax.x && max.x >= otherMin.x && min.y <= otherMax.y && max.y >= otherMin.y &&
           min.z <= otherMax.z && max.z >= otherMin.z;
}

bool Bounds::IntersectRay(const Ray& ray) const {
    float distance;
    return IntersectRay(ray, distance);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    const Vector3 min = Min(), max = Max();
    // Starts with the whole line and narrows it to the stretch that lies between the faces of all
    // three axes.
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis];
        const float dir = ray.direction[axis];
        if (dir == 0.0f) {
            // Parallel to this pair of faces: 1/dir would give 0 * inf on a face, so test directly.
            if (origin < min[axis] || origin > max[axis]) return false;
            continue;
        }
        float t0 = (min[axis] - origin) / dir;
        float t1 = (max[axis] - origin) / dir;
        // A negative direction meets the max face first, so the two are put in entry, exit order.
        // With x from 1 to 3, origin 0 and direction 2, they are 0.5 and 1.5.
        if (t0 > t1) std::swap(t0, t1);
        tNear = t0 > tNear ? t0 : tNear;
        tFar = t1 < tFar ? t1 : tFar;
        // Either the stretch is empty, or the box lies wholly behind the origin.
        if (tNear > tFar || tFar < 0.0f) return false;
    }
    // A ray starting inside has a negative entry and reports 0. The value counts multiples of
    // ray.direction, so it is a length only for a unit direction.
    distance = tNear > 0.0f ? tNear : 0.0f;
    return true;
}

// Clamps on each axis, so a point inside is returned unchanged and SqrDistance gives 0 for it.
Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    return Vector3::Min(Vector3::Max(point, Min()), Max());
}

float Bounds::SqrDistance(const Vector3& point) const {
    return (ClosestPoint(point) - point).SqrMagnitude();
}

}  // namespace engine
