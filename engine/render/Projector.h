#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace engine {

// A decal: its material is projected along +z onto the meshes in its frustum (except those on
// ignoreLayers). The material's "_MainTex" is the picture (a soft round spot without one), tinted
// by its colour; surfaces facing away from the projector get nothing.
class Projector : public Behaviour {
public:
    Ref<Material> material;
    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;
    float fieldOfView = 60.0f;
    float aspectRatio = 1.0f;
    bool orthographic = false;
    float orthographicSize = 10.0f;
    LayerMask ignoreLayers = LayerMask::None();

    // World to the projector's clip space (x and y in -1..1 inside the picture).
    Matrix4x4 WorldToProjectorMatrix() const;

    // Enabled projectors on active objects.
    static std::vector<Projector*> AllProjectors();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
