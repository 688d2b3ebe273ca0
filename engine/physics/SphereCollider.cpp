/*
 * Holds a sphere's centre and radius and calls ShapeChanged only when a setter really alters one.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

void SphereCollider::SetCenter(const Vector3& center) {
    if (center_.Equals(center)) return;
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    // A negative radius counts as its magnitude, so -2 after 2 changes nothing.
    radius = std::fabs(radius);
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

}  // namespace engine
