#pragma once

#include <memory>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

class PhysicsMesh;
class Rigidbody;
struct ColliderState;

// A collider's geometry in its transform's local space; the world applies the transform's scale.
struct ColliderShape {
    enum class Kind { None, Box, Sphere, Capsule, ConvexMesh, TriangleMesh };
    Kind kind = Kind::None;
    Vector3 center;
    Vector3 size;       // box
    float radius = 0;   // sphere, capsule
    float height = 0;   // capsule, end to end
    int direction = 1;  // capsule axis: 0 x, 1 y, 2 z
    const PhysicsMesh* mesh = nullptr;
};

// Base of every collider. Colliders on a body's object and on its children without their own body
// form that body's shape; the others are static. Triggers report overlaps and never push.
// Disabling a collider or deactivating its object takes it out of the world without exit messages.
//
// Collision messages go to every component of the body's object (a child collider's own object hears
// nothing), or of the collider's object when it has no body; a pair needs a non-kinematic body on one
// side. Trigger messages go to the collider's own object and also to its body's object; a trigger
// pair needs a body (kinematic will do) on one side. Colliders of one body never pair.
class Collider : public Component {
  public:
    bool HandlesPhysicsMessages() const override { return false; }
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // One material per collider; there are no implicit per-collider copies, so editing a material
    // affects every collider that uses it.
    PhysicMaterial* SharedMaterial() const { return material_.Get(); }
    void SetSharedMaterial(PhysicMaterial* material);
    PhysicMaterial* Material() const { return SharedMaterial(); }
    void SetMaterial(PhysicMaterial* material) { SetSharedMaterial(material); }

    // The nearest enabled body on this object or a parent, or null.
    Rigidbody* AttachedRigidbody() const;

    // World axis-aligned box from the transform as it is now (not as of the last step).
    engine::Bounds GetBounds() const;
    // The closest point on or in the collider; the point itself when inside. Non-convex meshes use
    // their bounds.
    Vector3 ClosestPoint(const Vector3& position) const;
    Vector3 ClosestPointOnBounds(const Vector3& position) const { return GetBounds().ClosestPoint(position); }

    virtual ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

  protected:
    // Subclasses call this after a change of geometry.
    void ShapeChanged();

  private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    Ref<PhysicMaterial> material_;
    std::unique_ptr<ColliderState> state_;
};

}  // namespace engine
