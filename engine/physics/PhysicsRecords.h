#pragma once

#include <cstdint>

namespace engine {

// How AddForce and AddTorque values are read: a force (per step, scaled by dt and mass), an
// acceleration (per step, mass ignored), an impulse (at once, scaled by mass) or a velocity change
// (at once, mass ignored).
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// Stored for the renderer's benefit; the simulation itself never interpolates.
enum class RigidbodyInterpolation { None = 0, Interpolate = 1, Extrapolate = 2 };

enum class CollisionDetectionMode {
    Discrete = 0,
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3
};

// When two materials disagree, the mode listed later wins.
enum class PhysicMaterialCombine { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

// Position freezes are on world axes; rotation freezes are about the body's own axes.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) & 126u);
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) != 0;
}

enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };

// Angles in degrees, angular speeds in degrees per second.
struct JointSpring {
    float spring = 0;
    float damper = 0;
    float targetPosition = 0;
};

struct JointLimits {
    float min = 0;
    float max = 0;
    float bounciness = 0;
    float bounceMinVelocity = 0.2f;
    float contactDistance = 0;
};

// force is the largest torque the motor may use to reach targetVelocity.
struct JointMotor {
    float targetVelocity = 0;
    float force = 0;
    bool freeSpin = false;
};

struct SoftJointLimit {
    float limit = 0;
    float bounciness = 0;
    float contactDistance = 0;
};

// Tyre friction as a function of slip: rises to the extremum, falls to the asymptote, then stays.
// The values are multiples of the wheel's load; stiffness scales the whole curve.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    float Evaluate(float slip) const;
};

}  // namespace engine
