#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

// Directional lights shine along their forward axis; spots along it within spotAngle.
class Light : public Behaviour {
public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;
    // Full cone angle in degrees.
    float spotAngle = 30.0f;
    // Stored; the renderer draws no shadows.
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    LayerMask cullingMask = LayerMask::All();

    // Enabled lights on active objects, in the order they were enabled.
    static std::vector<Light*> AllLights();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
