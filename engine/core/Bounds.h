#pragma once

#include "engine/core/Ray.h"
#include "engine/core/Vector3.h"

namespace engine {

// Axis-aligned box as centre and half size. Faces are inside: a point on a face is contained, and
// boxes that only touch intersect.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    Bounds() = default;
    Bounds(const Vector3& center, const Vector3& size) : center(center), extents(size * 0.5f) {}

    Vector3 Size() const { return extents * 2.0f; }
    void SetSize(const Vector3& size) { extents = size * 0.5f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    void SetMin(const Vector3& min) { SetMinMax(min, Max()); }
    void SetMax(const Vector3& max) { SetMinMax(Min(), max); }
    void SetMinMax(const Vector3& min, const Vector3& max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    // Grows to include the point or box; never shrinks.
    void Encapsulate(const Vector3& point) {
        SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
    }
    void Encapsulate(const Bounds& bounds) {
        Encapsulate(bounds.center - bounds.extents);
        Encapsulate(bounds.center + bounds.extents);
    }
    // Grows the size (not the extents) by amount on every axis.
    void Expand(float amount) { extents += Vector3{amount, amount, amount} * 0.5f; }
    void Expand(const Vector3& amount) { extents += amount * 0.5f; }

    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    // Slab test. distance is where the ray enters the box; 0 when it starts inside.
    bool IntersectRay(const Ray& ray) const;
    bool IntersectRay(const Ray& ray, float& distance) const;
    // The point itself when inside.
    Vector3 ClosestPoint(const Vector3& point) const;
    // 0 inside.
    float SqrDistance(const Vector3& point) const;

    bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }
    bool operator!=(const Bounds& o) const { return !(*this == o); }
};

}  // namespace engine
