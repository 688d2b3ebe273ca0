#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
// Skybox: the ambient light follows the sky (recomputed by UpdateEnvironment); Flat: as authored.
enum class AmbientMode { Skybox = 0, Flat = 3 };

// The scene's environment: fog, ambient light and sky. Process-wide, like the scene it describes;
// a SceneRenderSettings component in scene data sets it when its scene starts.
class RenderSettings {
public:
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline float fogDensity = 0.01f;
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 300.0f;
    static inline AmbientMode ambientMode = AmbientMode::Flat;
    static inline Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    static inline float ambientIntensity = 1.0f;
    // Drawn by cameras that clear to the skybox; without one they clear to skyColor.
    static inline Ref<Material> skybox;
    static inline Color skyColor{0.47f, 0.62f, 0.82f, 1.0f};

    static Material* Skybox() { return skybox.Get(); }
    static void SetSkybox(Material* material) { skybox = material; }
    // With Skybox ambient, ambientLight becomes SkyAmbient() of the current sky; callers that change
    // the sky or its colour at run time call it. Flat ambient is left as authored.
    static void UpdateEnvironment();
    // The light the sky as drawn sends from all directions: the mean colour over the whole sphere
    // (its texture's mean, or the gradient from ground to horizon to zenith), times the material's
    // tint and exposure, scaled so that the default sky gives about the default flat ambient.
    static Color SkyAmbient();
    // Back to the values above.
    static void Reset();
    // How much of a surface's own colour remains at that distance: 1 without fog, 0 fully fogged.
    static float FogFactor(float distance);
};

// Applies its values to RenderSettings when enabled: scenes carry their fog and sky this way.
class SceneRenderSettings : public Behaviour {
public:
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    AmbientMode ambientMode = AmbientMode::Flat;
    Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    Ref<Material> skybox;
    Color skyColor{0.47f, 0.62f, 0.82f, 1.0f};

    void Apply() const;
    void Awake() override { Apply(); }
};

}  // namespace engine
