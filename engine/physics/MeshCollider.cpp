/*
 * Turns a mesh reference and a convex flag into a collider shape, and calls ShapeChanged only when
 * a setter brings a different value.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::SetSharedMesh(PhysicsMesh* mesh) {
    if (mesh_.Get() == mesh) return;
    mesh_ = mesh;
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex_ == convex) return;
    convex_ = convex;
    ShapeChanged();
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.mesh = mesh_.Get();
    s.kind = convex_ ? ColliderShape::Kind::ConvexMesh : ColliderShape::Kind::TriangleMesh;
    return s;
}

}  // namespace engine
