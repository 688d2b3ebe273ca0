/*
 * Builds a projector's world-to-clip matrix and keeps the registry that AllProjectors filters,
 * which enabling and disabling a projector add to and remove from.
 */
#include "engine/render/Projector.h"

#include "engine/core/Transform.h"
#include "engine/render/detail/Registry.h"

namespace engine {

Matrix4x4 Projector::WorldToProjectorMatrix() const {
    const Transform* t = GetTransform();
    // Read right to left: move the projector to the origin, undo its rotation, then flip z so that
    // forward becomes -z. The transform's scale plays no part.
    const Matrix4x4 view = Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::Rotate(Quaternion::Inverse(t->Rotation())) *
                           Matrix4x4::Translate(-t->Position());
    Matrix4x4 proj;
    if (orthographic) {
        // orthographicSize is half the height: 10 with an aspect of 2 covers 40 by 20 units.
        const float h = orthographicSize, w = orthographicSize * aspectRatio;
        proj = Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    } else {
        proj = Matrix4x4::Perspective(fieldOfView, aspectRatio, nearClipPlane, farClipPlane);
    }
    return proj * view;
}

std::vector<Projector*> Projector::AllProjectors() {
    std::vector<Projector*> out;
    for (Projector* p : render_detail::GetRegistry().projectors.Items())
        if (p->IsActiveAndEnabled()) out.push_back(p);
    return out;
}

void Projector::OnEnable() { render_detail::GetRegistry().projectors.Add(this); }

void Projector::OnDisable() { render_detail::GetRegistry().projectors.Remove(this); }

}  // namespace engine
