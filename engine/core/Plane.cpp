/*
 * Builds planes from a normal and a point or from three points, normalising before distance is
 * derived so that signed distances are true lengths, and tests points and rays against them.
 */
#include "engine/core/Plane.h"

#include "engine/core/Mathf.h"

namespace engine {

Plane::Plane(const Vector3& inNormal, const Vector3& inPoint) {
    SetNormalAndPosition(inNormal, inPoint);
}

// d is stored as given and counts along the unit normal: normal (0, 2, 0) with d = -4 is the plane
// y = 4.
Plane::Plane(const Vector3& inNormal, float d) : normal(inNormal.Normalized()), distance(d) {}

Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c) {
    Set3Points(a, b, c);
}

void Plane::SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint) {
    normal = inNormal.Normalized();
    distance = -Vector3::Dot(normal, inPoint);
}

void Plane::Set3Points(const Vector3& a, const Vector3& b, const Vector3& c) {
    normal = Vector3::Cross(b - a, c - a).Normalized();
    distance = -Vector3::Dot(normal, a);
}

bool Plane::SameSide(const Vector3& a, const Vector3& b) const {
    const float da = GetDistanceToPoint(a);
    const float db = GetDistanceToPoint(b);
    return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    // From (0, 5, 0) straight down onto y = 0, along is -1 and toPlane is -5, so enter is 5.
    const float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
    if (Mathf::Approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
}

Plane Plane::Flipped() const {
    Plane p = *this;
    p.Flip();
    return p;
}

}  // namespace engine
