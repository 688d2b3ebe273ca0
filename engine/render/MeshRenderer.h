#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// The mesh of an object, drawn by its MeshRenderer.
class MeshFilter : public Component {
  public:
    bool HandlesPhysicsMessages() const override { return false; }
    Mesh* GetSharedMesh() const { return sharedMesh.Get(); }
    void SetSharedMesh(Mesh* mesh) { sharedMesh = mesh; }
    // This filter's own copy of the mesh, made on first access, so that editing it leaves the
    // shared mesh alone.
    Mesh* GetMesh();
    void SetMesh(Mesh* mesh) { sharedMesh = mesh; }

    Ref<Mesh> sharedMesh;

    void OnDestroy() override;

  private:
    Ref<Mesh> ownCopy_;
};

// Draws the MeshFilter's mesh: submesh i with material i; materials beyond the submeshes draw the
// last submesh again.
class MeshRenderer : public Renderer {
  public:
    Bounds GetBounds() const override;
    Mesh* DrawnMesh() const;

  private:
    // Culling asks every frame: the filter is found once, and the world box is worked out again
    // only when the transform, the mesh or its box changed.
    MeshFilter* Filter() const;
    mutable Ref<MeshFilter> filter_;
    mutable const Mesh* boundsMesh_ = nullptr;
    mutable uint64_t boundsVersion_ = ~uint64_t{0};
    mutable Bounds localBounds_;
    mutable Bounds worldBounds_;
};

}  // namespace engine
