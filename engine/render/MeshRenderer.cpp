#include "engine/render/MeshRenderer.h"

#include "engine/core/Runtime.h"
#include "engine/render/GeometryUtility.h"

namespace engine {

Mesh* MeshFilter::GetMesh() {
    Mesh* shared = sharedMesh.Get();
    if (!shared || shared == ownCopy_.Get()) return shared;
    Mesh* copy = Mesh::Copy(*shared);
    copy->SetName(shared->GetName() + " Instance");
    if (Runtime* rt = Runtime::Current(); rt && ownCopy_) rt->Destroy(ownCopy_.Get());
    ownCopy_ = copy;
    sharedMesh = copy;
    return copy;
}

void MeshFilter::OnDestroy() {
    if (Runtime* rt = Runtime::Current(); rt && ownCopy_) rt->Destroy(ownCopy_.Get());
    ownCopy_.Reset();
}

Mesh* MeshRenderer::DrawnMesh() const {
    const MeshFilter* f = GetComponent<MeshFilter>();
    return f ? f->GetSharedMesh() : nullptr;
}

Bounds MeshRenderer::GetBounds() const {
    const Mesh* mesh = DrawnMesh();
    const Transform* t = GetTransform();
    if (!mesh || !t) return Bounds(t ? t->Position() : Vector3::Zero(), Vector3::Zero());
    return GeometryUtility::TransformBounds(mesh->GetBounds(), t->LocalToWorldMatrix());
}

}  // namespace engine
