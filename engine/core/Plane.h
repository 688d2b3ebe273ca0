#pragma once

#include "engine/core/Ray.h"
#include "engine/core/Vector3.h"

namespace engine {

// The points p with Dot(normal, p) + distance == 0; normal is unit length. The positive side is
// the one the normal points to.
struct Plane {
    Vector3 normal;
    float distance = 0.0f;

    Plane() = default;
    // Through inPoint.
    Plane(const Vector3& inNormal, const Vector3& inPoint);
    Plane(const Vector3& inNormal, float d);
    // Through three points; the normal faces the side from which a, b, c run clockwise
    // (normal = normalize(Cross(b - a, c - a)), our left-handed winding).
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    void SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint);
    void Set3Points(const Vector3& a, const Vector3& b, const Vector3& c);

    // Signed: positive on the normal's side.
    float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal, point) + distance; }
    // True on the normal's side (a point on the plane is not).
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(const Vector3& a, const Vector3& b) const;
    Vector3 ClosestPointOnPlane(const Vector3& point) const {
        return point - normal * GetDistanceToPoint(point);
    }
    // enter is the distance along the ray to the plane. False when the ray is parallel (enter 0)
    // or the plane is behind the origin (enter negative).
    bool Raycast(const Ray& ray, float& enter) const;
    void Flip() { normal = -normal, distance = -distance; }
    Plane Flipped() const;
    // Moves the plane by translation.
    void Translate(const Vector3& translation) { distance -= Vector3::Dot(normal, translation); }
};

}  // namespace engine
