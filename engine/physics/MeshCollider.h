#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMesh.h"

namespace engine {

// A convex mesh collider uses the hull of the mesh's vertices and may belong to any body; a
// non-convex one is exact but only for static or kinematic use (on a dynamic body it follows the
// body without taking part in its mass or its own contacts).
class MeshCollider : public Collider {
  public:
    PhysicsMesh* SharedMesh() const { return mesh_.Get(); }
    void SetSharedMesh(PhysicsMesh* mesh);
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);

    ColliderShape Shape() const override;

  private:
    Ref<PhysicsMesh> mesh_;
    bool convex_ = false;
};

}  // namespace engine
