#pragma once

#include <array>
#include <utility>

#include "engine/core/Plane.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {
class Camera;
}

namespace DunorGame::CameraSystem {

// Maths of the camera code. Angles of headings and elevations are radians.
class Math {
  public:
    static float ExpN(float x, float n);
    // 0..1 over min..max; 1 when the range is empty (max <= min).
    static float NormalizeValueInRange(float a, float min, float max);
    static float DeNormalizeValueInRange(float a, float min, float max);
    static bool IsInRange(float a, float min, float max) { return min <= a && a <= max; }
    // One turn towards -pi..pi when outside it.
    static void ToPIRange(float& angle);
    static float Sqr(float x) { return x * x; }
    static void ToSpherical(const engine::Vector3& direction, float& rotX, float& rotZ);
    static void ToCartesian(float rotX, float rotZ, engine::Vector3& direction);
    static float ConvergeToValue(float target, float value, float time, float speed);
    // (x, 0, z) normalised; zero when too short.
    static engine::Vector3 VectorXZ(const engine::Vector3& v);
    static void CorrectRotationUp(engine::Quaternion& rotation);

    // Critically damped step towards target: omega = 2 / smoothTime (at least 0.0001), decay
    // 1 / (1 + x + 0.48x^2 + 0.235x^3) with x = omega dt, change limited to maxSpeed x smoothTime. It never
    // passes the target: a step that would lands on it with the velocity cleared. A zero time step
    // changes nothing.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float dt);
    static engine::Vector3 SmoothDamp(const engine::Vector3& current, const engine::Vector3& target,
                                      engine::Vector3& velocity, float smoothTime, float maxSpeed, float dt);

    static std::array<engine::Vector3, 4> GetNearPlanePoints(const engine::Camera& camera);
    static engine::Vector3 Intersection3Planes(const engine::Plane& a, const engine::Plane& b,
                                               const engine::Plane& c);

    template <class T>
    static void Swap(T& a, T& b) {
        std::swap(a, b);
    }
};

}  // namespace DunorGame::CameraSystem
