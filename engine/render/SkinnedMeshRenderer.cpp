/*
 * Turns the bone list into world-space matrices for capsules and balls, and works out a box around
 * the skeleton. Both methods read the bones afresh on each call and keep nothing between calls, so
 * they follow the current pose. BuildLimbs covers the limbs alone; the shared mesh is counted only
 * in GetBounds.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Mathf.h"
#include "engine/render/GeometryUtility.h"

namespace engine {

std::vector<SkinnedMeshRenderer::Limb> SkinnedMeshRenderer::BuildLimbs() const {
    std::vector<Limb> limbs;
    std::unordered_map<const Transform*, int> index;
    std::vector<Transform*> live;
    // Null and repeated bones are dropped, so an index into live, hasChild and radius stands for
    // one distinct bone.
    for (const auto& b : bones)
        if (Transform* t = b.Get(); t && !index.count(t)) {
            index[t] = static_cast<int>(live.size());
            live.push_back(t);
        }
    std::vector<bool> hasChild(live.size(), false);
    std::vector<float> radius(live.size(), minLimbRadius);
    limbs.reserve(live.size() * 2);
    for (size_t i = 0; i < live.size(); ++i) {
        // A limb runs from the nearest ancestor that is a bone too.
        const Transform* parent = live[i]->Parent();
        while (parent && !index.count(parent)) parent = parent->Parent();
        if (!parent) continue;
        const int p = index[parent];
        // Set before the length test, so a parent whose child sits on top of it still gets no end
        // ball.
        hasChild[static_cast<size_t>(p)] = true;
        const Vector3 a = parent->Position();
        const Vector3 b = live[i]->Position();
        const Vector3 d = b - a;
        const float len = std::sqrt(d.SqrMagnitude());
        if (len < 1e-4f) continue;
        // With the default limits a limb 0.4 long gets 0.4 × 0.22 × 0.5 = 0.044, while one 2 long
        // would get 0.22 and is held at 0.12.
        const float r = Mathf::Clamp(len * limbThickness * 0.5f, minLimbRadius, maxLimbRadius);
        radius[i] = r;
        Limb limb;
        limb.matrix = Matrix4x4::TRS((a + b) * 0.5f, Quaternion::FromToRotation(Vector3::Up(), d / len),
                                     Vector3{2 * r, len * 0.5f, 2 * r});
        limbs.push_back(limb);
    }
    // Chain ends (head, hands, feet) get a ball.
    for (size_t i = 0; i < live.size(); ++i) {
        if (hasChild[i]) continue;
        const float r = radius[i] * 1.3f;
        Limb ball;
        ball.sphere = true;
        ball.matrix = Matrix4x4::TRS(live[i]->Position(), live[i]->Rotation(), Vector3{2 * r, 2 * r, 2 * r});
        limbs.push_back(ball);
    }
    return limbs;
}

Bounds SkinnedMeshRenderer::GetBounds() const {
    bool any = false;
    Bounds b;
    for (const auto& bone : bones) {
        if (const Transform* t = bone.Get()) {
            if (!any) b = Bounds(t->Position(), Vector3::Zero());
            else b.Encapsulate(t->Position());
            any = true;
        }
    }
    const Transform* at = rootBone ? rootBone.Get() : GetTransform();
    if (const Mesh* m = sharedMesh.Get(); m && at) {
        const Bounds mb = GeometryUtility::TransformBounds(m->GetBounds(), at->LocalToWorldMatrix());
        if (!any) b = mb;
        else b.Encapsulate(mb);
        any = true;
    }
    if (!any) return Bounds(GetTransform() ? GetTransform()->Position() : Vector3::Zero(), Vector3::Zero());
    // Bone positions are only joint centres; 2.6 × maxLimbRadius is the diameter of the largest
    // end ball, whose radius is 1.3 × the limb's.
    b.Expand(maxLimbRadius * 2.6f);
    return b;
}

}  // namespace engine
