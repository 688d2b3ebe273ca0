/*
 * Connects a 3D collider to the current PhysicsWorld, if there is one: enabling adds it, disabling
 * removes it, and changes of trigger flag, material, geometry or parent are passed on. Setters
 * store the new value before they notify, so the world finds the current state. Bounds and closest
 * points are worked out from a fresh Shape on each call.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/ShapeBuilder.h"

namespace engine {

Collider::Collider() : state_(std::make_unique<ColliderState>(*this)) {}

Collider::~Collider() {
    if (state_->registered)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    // Unlike ShapeChanged this leaves shapeDirty alone, since the geometry is the same.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->ColliderChanged(*this);
}

void Collider::SetSharedMaterial(PhysicMaterial* material) {
    material_ = material;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->MaterialChanged(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // The recorded body is used only while registered and not marked dirty; a null one also falls
    // through to the walk.
    if (state_->registered && state_->attached && !state_->attachDirty) return state_->attached;
    // Starts at this object, so its own enabled body wins over a parent's.
    for (const Transform* t = GetTransform(); t; t = t->Parent())
        for (Component* c : t->GetGameObject()->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c); rb && rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

Bounds Collider::GetBounds() const {
    return ShapeBuilder::WorldBounds(*this, Shape());
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    return ShapeBuilder::ClosestPoint(*this, Shape(), position);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveCollider(*this);
}

void Collider::OnTransformParentChanged() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->HierarchyChanged(*GetGameObject());
}

void Collider::ShapeChanged() {
    // Set even when there is no world to tell.
    state_->shapeDirty = true;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->ColliderChanged(*this);
}

}  // namespace engine
