/*
 * Decides which renderers a camera draws. A CameraCull fixes the frustum planes, eye and two
 * cut-offs when constructed, and Sees then tests one renderer at a time against them.
 * VisibleRenderers reuses one cull for a whole candidate list and keeps its order, while
 * AnyCameraSees builds a cull per camera and stops at the first hit.
 */
#include "engine/render/detail/Culling.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"

namespace engine::render_detail {

namespace {
// Below this angular size (radians) at LOD bias 1 an object is not drawn.
constexpr float kMinAngularSize = 0.0015f;
// Effects are never cut nearer than this, whatever the preset.
constexpr float kMinEffectDistance = 50.0f;
}  // namespace

CameraCull::CameraCull(const Camera& camera)
    : camera_(camera),
      planes_(GeometryUtility::CalculateFrustumPlanes(camera)),
      eye_(camera.GetTransform()->Position()) {
    const QualitySettings::Preset& q = QualitySettings::Current();
    // A higher bias keeps smaller objects: bias 2 halves the limit to 0.00075. The floor of 0.01
    // prevents a division by zero.
    minAngle_ = kMinAngularSize / std::max(q.lodBias, 0.01f);
    effectDistance_ = std::max(q.shadowDistance, kMinEffectDistance);
}

bool CameraCull::Sees(const Renderer& r) const {
    if (!r.IsActiveAndEnabled()) return false;
    if (!camera_.cullingMask.Contains(r.GetGameObject()->Layer())) return false;
    const Bounds b = r.GetBounds();
    if (!GeometryUtility::TestPlanesAABB(planes_, b)) return false;
    const float distance = std::sqrt(b.SqrDistance(eye_));
    // Zero distance skips both cut-offs, which also keeps the division below defined.
    if (!camera_.orthographic && distance > 0) {
        const float radius = std::sqrt(b.extents.SqrMagnitude());
        // At a limit of 0.0015, a bounding radius of 0.1 is dropped beyond about 67 units.
        if (r.IsEffect() ? distance > effectDistance_ : (radius > 0 && radius / distance < minAngle_))
            return false;
    }
    return true;
}

std::vector<Renderer*> VisibleRenderers(const Camera& camera, const std::vector<Renderer*>& candidates) {
    std::vector<Renderer*> out;
    const CameraCull cull(camera);
    for (Renderer* r : candidates)
        if (cull.Sees(*r)) out.push_back(r);
    return out;
}

bool AnyCameraSees(const Renderer& r) {
    for (Camera* camera : Camera::AllCameras())
        if (CameraCull(*camera).Sees(r)) return true;
    return false;
}

}  // namespace engine::render_detail
