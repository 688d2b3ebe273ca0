#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace engine {

// A value picked uniformly between min and max for each particle (equal for a constant).
struct MinMaxFloat {
    float min = 0.0f;
    float max = 0.0f;
    MinMaxFloat() = default;
    MinMaxFloat(float constant) : min(constant), max(constant) {}
    MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
    float Pick() const;
};

// A colour picked between min and max for each particle.
struct MinMaxColor {
    Color min = Color::White();
    Color max = Color::White();
    MinMaxColor() = default;
    MinMaxColor(const Color& constant) : min(constant), max(constant) {}
    MinMaxColor(const Color& lo, const Color& hi) : min(lo), max(hi) {}
    Color Pick() const;
};

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 1, Cone = 4, Box = 5, Circle = 10 };

struct ParticleMainModule {
    float duration = 5.0f;
    bool loop = true;
    MinMaxFloat startDelay{0.0f};
    MinMaxFloat startLifetime{5.0f};
    MinMaxFloat startSpeed{5.0f};
    MinMaxFloat startSize{1.0f};
    MinMaxFloat startRotation{0.0f};
    MinMaxColor startColor;
    float gravityModifier = 0.0f;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    int maxParticles = 1000;
    bool playOnAwake = true;
};

struct ParticleBurst {
    float time = 0.0f;
    int count = 30;
    // Repeats: 0 means every interval forever.
    int cycleCount = 1;
    float repeatInterval = 0.01f;
    float probability = 1.0f;
};

struct ParticleEmissionModule {
    bool enabled = true;
    // Particles per second of the cycle.
    MinMaxFloat rateOverTime{10.0f};
    // Particles per unit moved (world simulation space only).
    float rateOverDistance = 0.0f;
    std::vector<ParticleBurst> bursts;
};

// Emission along +z of the system: cones open around it, hemispheres bulge towards it, boxes emit
// along it, spheres outwards.
struct ParticleShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25.0f;
    float radius = 1.0f;
    // 0 emits from the surface only, 1 from the whole volume.
    float radiusThickness = 1.0f;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    Vector3 position{0.0f, 0.0f, 0.0f};
    // Adds a random tilt of up to 1 = fully random directions.
    float randomDirectionAmount = 0.0f;
};

struct ParticleColorOverLifetime {
    bool enabled = false;
    Color start = Color::White();
    Color end{1.0f, 1.0f, 1.0f, 0.0f};
};

struct ParticleSizeOverLifetime {
    bool enabled = false;
    float start = 1.0f;
    float end = 0.0f;
};

}  // namespace engine
