/*
 * Holds the stateless maths of the camera: range mapping, conversion between directions and
 * angles, steps towards a target, and the corners of the near plane. Damping and frustum planes
 * come from the engine. Whatever must last between frames, such as the damping velocity, is kept
 * by the caller and passed by reference.
 */
#include "game/camera/utils/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"

namespace DunorGame::CameraSystem {

using engine::Vector3;

namespace {
constexpr float kPi = 3.14159265358979f;
}  // namespace

// Computes x^n for x above zero; a negative x gives NaN.
float Math::ExpN(float x, float n) {
    return std::exp(n * std::log(x));
}

float Math::NormalizeValueInRange(float a, float min, float max) {
    // This test also keeps the division below from dividing by zero. Otherwise 15 in 10..20 gives
    // 0.5.
    if (max <= min) return 1;
    return (std::clamp(a, min, max) - min) / (max - min);
}

float Math::DeNormalizeValueInRange(float a, float min, float max) {
    return min + std::clamp(a, 0.0f, 1.0f) * (max - min);
}

// Adds or takes off a single turn: 4 becomes about -2.28, but 10 becomes about 3.72, still above
// pi. Call it after each small change of an angle.
void Math::ToPIRange(float& angle) {
    if (angle > kPi)
        angle -= 2 * kPi;
    else if (angle < -kPi)
        angle += 2 * kPi;
}

// rotX is the heading, 0 along +z and pi/2 along +x; rotZ is the elevation. The length of the
// direction does not matter, and ToCartesian gives back a unit vector.
void Math::ToSpherical(const Vector3& direction, float& rotX, float& rotZ) {
    rotX = std::atan2(direction.x, direction.z);
    rotZ = std::atan2(direction.y, std::sqrt(direction.x * direction.x + direction.z * direction.z));
}

void Math::ToCartesian(float rotX, float rotZ, Vector3& direction) {
    direction = {std::sin(rotX) * std::cos(rotZ), std::sin(rotZ), std::cos(rotX) * std::cos(rotZ)};
}

// Moves at constant speed without overshooting: from 4 to 10 with a step of 4 it gives 8, then 10.
// The step must not be negative.
float Math::ConvergeToValue(float target, float value, float time, float speed) {
    const float step = speed * time;
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

Vector3 Math::VectorXZ(const Vector3& v) {
    const Vector3 flat{v.x, 0, v.z};
    const float length = flat.Magnitude();
    return length > 0.00001f ? flat * (1 / length) : Vector3::Zero();
}

// Keeps the view direction and removes the roll.
void Math::CorrectRotationUp(engine::Quaternion& rotation) {
    rotation = engine::Quaternion::LookRotation(rotation * Vector3::Forward(), Vector3::Up());
}

// The platform's step: the formula above, landing exactly on the target once a step reaches, passes or
// ends practically at it, so that callers can test for arrival.
float Math::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                       float dt) {
    return engine::Mathf::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, dt);
}

Vector3 Math::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                         float maxSpeed, float dt) {
    return Vector3::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, dt);
}

std::array<Vector3, 4> Math::GetNearPlanePoints(const engine::Camera& camera) {
    // Planes: left, right, bottom, top, near, far.
    const auto planes = engine::GeometryUtility::CalculateFrustumPlanes(camera);
    // The corners go round the rectangle: left bottom, right bottom, right top, left top.
    return {Intersection3Planes(planes[4], planes[0], planes[2]),
            Intersection3Planes(planes[4], planes[1], planes[2]),
            Intersection3Planes(planes[4], planes[1], planes[3]),
            Intersection3Planes(planes[4], planes[0], planes[3])};
}

Vector3 Math::Intersection3Planes(const engine::Plane& a, const engine::Plane& b, const engine::Plane& c) {
    Vector3 point;
    engine::GeometryUtility::IntersectPlanes(a, b, c, point);
    return point;
}

}  // namespace DunorGame::CameraSystem
