/*
 * Keeps the global fog, ambient and sky settings and derives two things from them: a flat ambient
 * colour that stands for the sky, and a fog factor from 1 (no fog) down to 0. A scene's stored
 * settings are copied over the globals by Apply, which then refreshes the ambient light. With a
 * skybox material, SkyAmbient averages its texture when that has pixels to read and otherwise the
 * gradient, then scales the result by tint and exposure.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine {

void RenderSettings::Reset() {
    fog = false;
    fogMode = FogMode::ExponentialSquared;
    fogColor = Color{0.5f, 0.5f, 0.5f, 1.0f};
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    ambientMode = AmbientMode::Flat;
    ambientLight = Color{0.21f, 0.23f, 0.26f, 1.0f};
    ambientIntensity = 1.0f;
    skybox.Reset();
    skyColor = Color{0.47f, 0.62f, 0.82f, 1.0f};
}

namespace {

// Matches the sky shader's gradient: the zenith is the horizon tinted blue, the ground a fixed grey.
// Averaged over the sphere (uniform in height): above the horizon the blend weight height^0.6 means
// 1/1.6, below it depth^0.4 means 1/1.4.
Color GradientMean(const Color& horizon) {
    const Color zenith{horizon.r * 0.55f, horizon.g * 0.7f, horizon.b, 1.0f};
    const Color ground{0.33f, 0.31f, 0.29f, 1.0f};
    const float up = 1.0f / 1.6f, down = 1.0f / 1.4f;
    // With a horizon red of 0.47, upper comes to 0.338, lower to 0.343 and the mean to 0.340.
    const Color upper = horizon * (1.0f - up) + zenith * up;
    const Color lower = horizon * 0.8f * (1.0f - down) + ground * down;
    return (upper + lower) * 0.5f;
}

bool TextureMean(const Texture* texture, Color& mean) {
    const auto* t2 = dynamic_cast<const Texture2D*>(texture);
    // A null texture fails the cast too. On false, mean is left untouched and the caller falls
    // back to the gradient.
    if (!t2 || t2->GetPixels32().empty()) return false;
    double r = 0, g = 0, b = 0;
    for (const Color32& p : t2->GetPixels32()) {
        r += p.r;
        g += p.g;
        b += p.b;
    }
    const double n = 255.0 * static_cast<double>(t2->GetPixels32().size());
    mean = Color{static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1.0f};
    return true;
}

// The default sky's mean times this is close to the default flat ambient.
constexpr float kSkyAmbientScale = 0.55f;

}  // namespace

Color RenderSettings::SkyAmbient() {
    const Material* sky = Skybox();
    if (!sky)
        return Color{skyColor.r * kSkyAmbientScale, skyColor.g * kSkyAmbientScale,
                     skyColor.b * kSkyAmbientScale, 1.0f};
    Color mean;
    if (!TextureMean(sky->MainTexture(), mean)) mean = GradientMean(skyColor);
    // The shader draws tint x 2 x exposure; an unset exposure reads as 1 there too.
    const Color tint = sky->GetColor("_Tint");
    const auto& floats = sky->Floats();
    const auto e = floats.find("_Exposure");
    const float exposure = e == floats.end() ? 1.0f : e->second;
    // A tint of 0.5 and an exposure of 1 cancel out: k is 1.1, and 0.5 x 1.1 gives back the plain
    // 0.55 scale.
    const float k = 2.0f * exposure * kSkyAmbientScale;
    return Color{mean.r * tint.r * k, mean.g * tint.g * k, mean.b * tint.b * k, 1.0f};
}

void RenderSettings::UpdateEnvironment() {
    if (ambientMode == AmbientMode::Skybox) ambientLight = SkyAmbient();
}

float RenderSettings::FogFactor(float distance) {
    if (!fog) return 1.0f;
    float f = 1.0f;
    switch (fogMode) {
        case FogMode::Linear: {
            // The floor avoids dividing by zero when start and end meet. With 0 and 300, a
            // distance of 75 gives 225 / 300 = 0.75.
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
    // Linear fog goes above 1 before the start distance and below 0 past the end.
    return std::clamp(f, 0.0f, 1.0f);
}

void SceneRenderSettings::Apply() const {
    RenderSettings::fog = fog;
    RenderSettings::fogMode = fogMode;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogDensity = fogDensity;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
    RenderSettings::ambientMode = ambientMode;
    RenderSettings::ambientLight = ambientLight;
    RenderSettings::skybox = skybox;
    RenderSettings::skyColor = skyColor;
    // Last, because in Skybox mode it reads the skybox and skyColor set above and replaces the
    // ambientLight just copied.
    RenderSettings::UpdateEnvironment();
}

}  // namespace engine
