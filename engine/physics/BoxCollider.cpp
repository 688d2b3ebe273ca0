/*
 * Holds a box's center and size and tells the base of changes; Shape packs both for the world.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

void BoxCollider::SetCenter(const Vector3& center) {
    if (center_.Equals(center)) return;
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    const Vector3 s{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
    // Compared after the signs are dropped, so (-1, 2, 3) over (1, 2, 3) changes nothing.
    if (size_.Equals(s)) return;
    size_ = s;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

}  // namespace engine
