#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

void RenderSettings::Reset() {
    fog = false;
    fogMode = FogMode::ExponentialSquared;
    fogColor = Color{0.5f, 0.5f, 0.5f, 1.0f};
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    ambientLight = Color{0.21f, 0.23f, 0.26f, 1.0f};
    ambientIntensity = 1.0f;
    skybox.Reset();
    skyColor = Color{0.47f, 0.62f, 0.82f, 1.0f};
}

float RenderSettings::FogFactor(float distance) {
    if (!fog) return 1.0f;
    float f = 1.0f;
    switch (fogMode) {
        case FogMode::Linear: {
            const float span = std::max(fogEndDistance - fogStartDistance, 1e-4f);
            f = (fogEndDistance - distance) / span;
            break;
        }
        case FogMode::Exponential:
            f = std::exp(-fogDensity * distance);
            break;
        case FogMode::ExponentialSquared: {
            const float d = fogDensity * distance;
            f = std::exp(-d * d);
            break;
        }
    }
    return std::clamp(f, 0.0f, 1.0f);
}

void SceneRenderSettings::Apply() const {
    RenderSettings::fog = fog;
    RenderSettings::fogMode = fogMode;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogDensity = fogDensity;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
    RenderSettings::ambientLight = ambientLight;
    RenderSettings::skybox = skybox;
    RenderSettings::skyColor = skyColor;
}

}  // namespace engine
