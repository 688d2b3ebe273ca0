/*
 * Implements the 2D collider base together with its box and circle kinds. Enabling and disabling
 * add the collider to and remove it from the current Physics2DWorld, and each setter stores its
 * value and then goes through ShapeChanged, which does nothing without a world. The subclasses
 * supply only Shape, which GetBounds combines with the live transform.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/Physics2DWorld.h"

namespace engine {

Collider2D::Collider2D() : state_(std::make_unique<Collider2DState>(*this)) {}

Collider2D::~Collider2D() {
    if (state_->registered)
        if (Physics2DWorld* w = Physics2DWorld::Current()) w->RemoveCollider(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    // A trigger change takes the same route as a change of geometry.
    ShapeChanged();
}

void Collider2D::SetOffset(const Vector2& offset) {
    offset_ = offset;
    ShapeChanged();
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    // Walked afresh on every call, nearest object first; disabled or inactive bodies are passed
    // over.
    for (const Transform* t = GetTransform(); t; t = t->Parent())
        for (Component* c : t->GetGameObject()->Components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c); rb && rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

Bounds Collider2D::GetBounds() const {
    const Transform& t = *GetTransform();
    const Collider2DShape s = Shape();
    const Vector3 center = t.TransformPoint({s.offset.x, s.offset.y, 0});
    const Vector3 scale = t.LossyScale();
    if (s.kind == Collider2DShape::Kind::Circle) {
        // A circle stays a circle under uneven scale: radius 0.5 with scale (2, -3) gives 0.5 * 3
        // = 1.5, so a box 3 wide and 3 high.
        const float r = std::fabs(s.radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
        return Bounds(center, {2 * r, 2 * r, 0});
    }
    const float hx = std::fabs(s.size.x * scale.x) * 0.5f, hy = std::fabs(s.size.y * scale.y) * 0.5f;
    const Vector3 ax = t.Rotation() * Vector3::Right(), ay = t.Rotation() * Vector3::Up();
    // Each world extent sums what both rotated half sides reach along that axis. For a 2 by 1 box
    // turned 90 degrees about z, hx = 1 and hy = 0.5 give width 2 * 0.5 = 1 and height 2 * 1 = 2.
    return Bounds(center, {2 * (std::fabs(ax.x) * hx + std::fabs(ay.x) * hy),
                           2 * (std::fabs(ax.y) * hx + std::fabs(ay.y) * hy), 0});
}

void Collider2D::OnEnable() {
    if (Physics2DWorld* w = Physics2DWorld::Current()) w->AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (Physics2DWorld* w = Physics2DWorld::Current()) w->RemoveCollider(*this);
}

void Collider2D::OnTransformParentChanged() {
    if (Physics2DWorld* w = Physics2DWorld::Current()) w->HierarchyChanged(*GetGameObject());
}

void Collider2D::ShapeChanged() {
    if (Physics2DWorld* w = Physics2DWorld::Current()) w->ColliderChanged(*this);
}

void BoxCollider2D::SetSize(const Vector2& size) {
    // Sizes are kept non-negative, as is the circle's radius below.
    size_ = {std::fabs(size.x), std::fabs(size.y)};
    ShapeChanged();
}

Collider2DShape BoxCollider2D::Shape() const {
    return {Collider2DShape::Kind::Box, Offset(), size_, 0};
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = std::fabs(radius);
    ShapeChanged();
}

Collider2DShape CircleCollider2D::Shape() const {
    return {Collider2DShape::Kind::Circle, Offset(), {}, radius_};
}

}  // namespace engine
