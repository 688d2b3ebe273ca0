/*
 * Implements the Vector2 operations that need a square root or borrow the 3D maths. Movement,
 * angles and damping convert their inputs to Vector3 with z = 0, and vector results drop z on the
 * way back.
 */
#include "engine/core/Vector2.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

float Vector2::Magnitude() const {
    return std::sqrt(SqrMagnitude());
}

Vector2 Vector2::Normalized() const {
    const float magnitude = Magnitude();
    if (magnitude > kEpsilon) return *this / magnitude;
    return Zero();
}

float Vector2::Distance(const Vector2& a, const Vector2& b) {
    return (a - b).Magnitude();
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    return Vector3::MoveTowards(current, target, maxDistanceDelta);
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    return Vector3::Angle(from, to);
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // The sign comes from the 2D cross product: (1, 0) to (0, 1) gives 1, so +90 degrees, and the
    // reverse gives -90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(const Vector2& vector, float maxLength) {
    // Comparing squares avoids a root for short vectors. (3, 4) limited to 2 has 25 > 4 and
    // becomes (1.2, 1.6).
    if (vector.SqrMagnitude() > maxLength * maxLength) return vector.Normalized() * maxLength;
    return vector;
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // With z = 0 everywhere the third axis stays at rest, so the 3D step is exactly the 2D one.
    Vector3 velocity = currentVelocity;
    const Vector3 result = Vector3::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
    // The 3D step updated only the local copy, so the caller's velocity must be stored back for
    // the next step.
    currentVelocity = velocity;
    return result;
}

}  // namespace engine
