#pragma once

// Internal to engine/physics: Bullet shapes and plain geometry from a collider's description.

#include <memory>

#include "engine/core/Bounds.h"
#include "engine/physics/internal/PhysicsState.h"

namespace engine {

class ShapeBuilder {
  public:
    // Builds c.shape (and the mesh storage it refers to) from c.desc and c.builtScale.
    static void Build(ColliderState& c);
    // Where the shape sits in the world: the transform's pose moved to the scaled centre.
    static btTransform WorldPose(const Collider& collider, const ColliderShape& desc);
    static Bounds WorldBounds(const Collider& collider, const ColliderShape& desc);
    static Vector3 ClosestPoint(const Collider& collider, const ColliderShape& desc, const Vector3& point);
    // Exact ray against a box, sphere or capsule placed at `pose`; false for other shapes. On a hit,
    // `fraction` is along from..to and the normal faces the ray; inside is true when `from` is in the
    // shape (and nothing is reported).
    enum class RayResult { Unsupported, Miss, Inside, Hit };
    static RayResult Ray(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                         const btVector3& to, float& fraction, btVector3& normal);
};

std::unique_ptr<btIDebugDraw> MakeDebugDrawer();

}  // namespace engine
