#pragma once

#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// A skeleton drawn as shaded limbs: a capsule from each bone to each of its child bones and a ball
// at the end of every chain, so poses and ragdolls show without skinned art. A shared mesh, when
// set, is drawn rigidly at the root bone as well.
class SkinnedMeshRenderer : public Renderer {
public:
    Ref<Transform> rootBone;
    std::vector<Ref<Transform>> bones;
    Ref<Mesh> sharedMesh;
    // Limb diameter as a fraction of its length; the radius stays within the limits below (metres).
    float limbThickness = 0.22f;
    float minLimbRadius = 0.025f;
    float maxLimbRadius = 0.12f;
    bool updateWhenOffscreen = false;

    Bounds GetBounds() const override;

    struct Limb {
        Matrix4x4 matrix;  // places the unit capsule (or sphere) in the world
        bool sphere = false;
    };
    // What is drawn this frame, from the current bone poses.
    std::vector<Limb> BuildLimbs() const;
};

}  // namespace engine
