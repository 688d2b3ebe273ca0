#include "engine/render/detail/Culling.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"

namespace engine::render_detail {

namespace {
// Below this angular size (radians) at LOD bias 1 an object is not drawn.
constexpr float kMinAngularSize = 0.0015f;
// Effects are never cut nearer than this, whatever the preset.
constexpr float kMinEffectDistance = 50.0f;
}  // namespace

std::vector<Renderer*> VisibleRenderers(const Camera& camera, const std::vector<Renderer*>& candidates) {
    std::vector<Renderer*> out;
    const auto planes = GeometryUtility::CalculateFrustumPlanes(camera);
    const Vector3 eye = camera.GetTransform()->Position();
    const QualitySettings::Preset& q = QualitySettings::Current();
    const float minAngle = kMinAngularSize / std::max(q.lodBias, 0.01f);
    const float effectDistance = std::max(q.shadowDistance, kMinEffectDistance);
    for (Renderer* r : candidates) {
        if (!r->IsActiveAndEnabled()) continue;
        if (!camera.cullingMask.Contains(r->GetGameObject()->Layer())) continue;
        const Bounds b = r->GetBounds();
        if (!GeometryUtility::TestPlanesAABB(planes, b)) continue;
        const float distance = std::sqrt(b.SqrDistance(eye));
        if (!camera.orthographic && distance > 0) {
            const float radius = std::sqrt(b.extents.SqrMagnitude());
            const bool effect = dynamic_cast<ParticleSystem*>(r) || dynamic_cast<LineRenderer*>(r) ||
                                dynamic_cast<TrailRenderer*>(r);
            if (effect ? distance > effectDistance : (radius > 0 && radius / distance < minAngle)) continue;
        }
        out.push_back(r);
    }
    return out;
}

}  // namespace engine::render_detail
