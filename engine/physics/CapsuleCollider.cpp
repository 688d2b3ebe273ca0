/*
 * Keeps a capsule's local geometry in a normal form: setters bring radius, height and axis into
 * range, skip a value already held, and otherwise call ShapeChanged. Shape then copies the fields
 * out.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& center) {
    if (center_.Equals(center)) return;
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius = std::fabs(radius);
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height = std::fabs(height);
    if (height_ == height) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // An axis out of range is clamped, not refused: 5 becomes 2 (z) and -1 becomes 0 (x).
    direction = std::clamp(direction, 0, 2);
    if (direction_ == direction) return;
    direction_ = direction;
    ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

}  // namespace engine
