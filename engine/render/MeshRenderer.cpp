/*
 * Works out which mesh a renderer draws and where its box lies in the world, and gives a filter a
 * private mesh on demand. The renderer caches the filter but asks it for the mesh on each call, so
 * a copy made by GetMesh is picked up at once.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Runtime.h"
#include "engine/render/GeometryUtility.h"

namespace engine {

Mesh* MeshFilter::GetMesh() {
    Mesh* shared = sharedMesh.Get();
    // Once the private copy is in use it is returned as it is, so repeated calls make no further
    // copies.
    if (!shared || shared == ownCopy_.Get()) return shared;
    Mesh* copy = Mesh::Copy(*shared);
    copy->SetName(shared->GetName() + " Instance");
    // An older copy remains if another mesh was set after it was made.
    if (Runtime* rt = Runtime::Current(); rt && ownCopy_) rt->Destroy(ownCopy_.Get());
    ownCopy_ = copy;
    sharedMesh = copy;
    return copy;
}

void MeshFilter::OnDestroy() {
    if (Runtime* rt = Runtime::Current(); rt && ownCopy_) rt->Destroy(ownCopy_.Get());
    ownCopy_.Reset();
}

MeshFilter* MeshRenderer::Filter() const {
    MeshFilter* f = filter_.Get();
    // A filter on another object means this renderer was copied with its cache; look again.
    if (!f || f->GetGameObject() != GetGameObject()) {
        f = GetComponent<MeshFilter>();
        filter_ = f;
    }
    return f;
}

Mesh* MeshRenderer::DrawnMesh() const {
    const MeshFilter* f = Filter();
    return f ? f->GetSharedMesh() : nullptr;
}

Bounds MeshRenderer::GetBounds() const {
    const Mesh* mesh = DrawnMesh();
    const Transform* t = GetTransform();
    if (!mesh || !t) return Bounds(t ? t->Position() : Vector3::Zero(), Vector3::Zero());
    const Bounds& local = mesh->GetBounds();
    // The local box is compared by value, because SetBounds leaves the mesh version unchanged.
    if (mesh != boundsMesh_ || t->Version() != boundsVersion_ || !local.center.Equals(localBounds_.center) ||
        !local.extents.Equals(localBounds_.extents)) {
        boundsMesh_ = mesh;
        boundsVersion_ = t->Version();
        localBounds_ = local;
        worldBounds_ = GeometryUtility::TransformBounds(local, t->LocalToWorldMatrix());
    }
    return worldBounds_;
}

}  // namespace engine
