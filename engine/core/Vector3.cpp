/*
 * Implements the Vector3 operations that need a square root, trigonometry or a fallback for
 * degenerate input. Plain vectors go in and come out, with no shared state; SmoothDamp and
 * OrthoNormalize also write back through their reference arguments. Slerp and RotateTowards split
 * each vector into length and unit direction, turn the direction in the plane of the two with
 * PerpendicularPart and Turn, then scale it by the new length. Vectors too short to have a
 * direction fall back to straight-line movement, and parallel ones get a perpendicular from
 * AnyPerpendicular.
 */
#include "engine/core/Vector3.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

namespace {

// A unit vector perpendicular to the unit vector dir; prefers turning about world up.
Vector3 AnyPerpendicular(const Vector3& dir) {
    Vector3 p = Vector3::Cross(dir, Vector3::Up());
    // The cross product vanishes when dir lies along world up. Such a dir cannot also lie along
    // Right, so the second product has a usable length.
    if (p.SqrMagnitude() < 1e-8f) p = Vector3::Cross(dir, Vector3::Right());
    return p.Normalized();
}

// dir turned by angle radians towards the unit vector perp (perpendicular to dir).
Vector3 Turn(const Vector3& dir, const Vector3& perp, double angle) {
    return dir * static_cast<float>(std::cos(angle)) + perp * static_cast<float>(std::sin(angle));
}

// Unit direction of b with its component along the unit vector a removed; any perpendicular when
// b is (anti)parallel to a.
Vector3 PerpendicularPart(const Vector3& a, const Vector3& b, float dot) {
    // For unit a and b this remainder has length sin(angle), so the test below catches directions
    // within about 1e-6 radians of parallel or opposite, where normalising would amplify rounding
    // noise.
    Vector3 perp = b - a * dot;
    if (perp.SqrMagnitude() < 1e-12f) return AnyPerpendicular(a);
    return perp.Normalized();
}

}  // namespace

float Vector3::Magnitude() const {
    return std::sqrt(SqrMagnitude());
}

Vector3 Vector3::Normalized() const {
    const float magnitude = Magnitude();
    if (magnitude > kEpsilon) return *this / magnitude;
    return Zero();
}

float Vector3::Distance(const Vector3& a, const Vector3& b) {
    return (a - b).Magnitude();
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float sqrDistance = toTarget.SqrMagnitude();
    // The zero test prevents a division by zero below. The sign test is needed because squaring
    // hides it: a delta of -10 would otherwise count as reaching a target 10 away, whereas it
    // should step 10 away from it.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // A zero step leaves currentVelocity untouched, so a paused frame does not disturb the motion.
    if (deltaTime <= 0.0f) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of exp(-x): x = 1 gives 1 / 2.715 = 0.368. It stays between 0 and 1
    // for positive x, so long frames do not make the spring blow up.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vector3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqrChange = change.SqrMagnitude();
    // Shortens the vector as a whole, which keeps its direction. With an infinite maxSpeed the
    // comparison is false and change stays as it is.
    if (sqrChange > maxChange * maxChange) change = change / std::sqrt(sqrChange) * maxChange;
    const Vector3 clampedTarget = current - change;

    Vector3 output;
    for (int i = 0; i < 3; ++i) {
        // temp must be taken from the old velocity before the next line overwrites it; both the
        // new velocity and the position use it.
        const float temp = (currentVelocity[i] + omega * change[i]) * deltaTime;
        currentVelocity[i] = (currentVelocity[i] - omega * temp) * decay;
        output[i] = clampedTarget[i] + (change[i] + temp) * decay;
        // Arrival is tested against the real target, not clampedTarget, which is only a nearer
        // point for limiting speed.
        if (Mathf::SmoothDampArrived(current[i], target[i], output[i])) {
            output[i] = target[i];
            currentVelocity[i] = 0.0f;
        }
    }
    return output;
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
    const float sqrMagnitude = Dot(onNormal, onNormal);
    if (sqrMagnitude < Mathf::Epsilon) return Zero();
    // Dividing by the squared length lets onNormal have another length than 1: (3,4,0) on (2,0,0)
    // gives 2 * 6/4 = 3, so (3,0,0).
    return onNormal * (Dot(vector, onNormal) / sqrMagnitude);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    return vector - Project(vector, planeNormal);
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    // All in double: in float the cosine of 0.01 degrees already rounds to 1.
    const double fx = from.x, fy = from.y, fz = from.z, tx = to.x, ty = to.y, tz = to.z;
    const double denominator = std::sqrt((fx * fx + fy * fy + fz * fz) * (tx * tx + ty * ty + tz * tz));
    if (denominator < static_cast<double>(kEpsilonNormalSqrt)) return 0.0f;
    const double dot = (fx * tx + fy * ty + fz * tz) / denominator;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    return static_cast<float>(std::acos(std::clamp(dot, -1.0, 1.0)) * (180.0 / 3.14159265358979323846));
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength) {
    if (vector.SqrMagnitude() > maxLength * maxLength) return vector.Normalized() * maxLength;
    return vector;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    const float lengthA = a.Magnitude();
    const float lengthB = b.Magnitude();
    if (lengthA <= kEpsilon || lengthB <= kEpsilon) return LerpUnclamped(a, b, t);
    const Vector3 dirA = a / lengthA;
    const Vector3 dirB = b / lengthB;
    const float dot = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    const float length = lengthA + (lengthB - lengthA) * t;
    // Angle and length both scale with t: from (1,0,0) to (0,0,3) at t = 0.5 the turn is 45
    // degrees and the length 2, giving about (1.41,0,1.41).
    const double angle = std::acos(static_cast<double>(dot)) * t;
    return Turn(dirA, PerpendicularPart(dirA, dirB, dot), angle) * length;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float lengthA = current.Magnitude();
    const float lengthB = target.Magnitude();
    if (lengthA <= kEpsilon || lengthB <= kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
    const Vector3 dirA = current / lengthA;
    const Vector3 dirB = target / lengthB;
    const float dot = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    const double angle = std::acos(static_cast<double>(dot));
    const float length = Mathf::MoveTowards(lengthA, lengthB, maxMagnitudeDelta);
    // Returns the target direction itself, so a finished turn carries no error from Turn.
    if (maxRadiansDelta >= angle) return dirB * length;
    // Turning away stops once the vector points opposite the target.
    const double step = maxRadiansDelta >= 0.0f
                            ? maxRadiansDelta
                            : std::max<double>(maxRadiansDelta, angle - 3.14159265358979323846);
    return Turn(dirA, PerpendicularPart(dirA, dirB, dot), step) * length;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    normal = normal.Normalized();
    // Normalized returns an exact zero for short input, which is why comparing with 0 is enough
    // here and below.
    if (normal.SqrMagnitude() == 0.0f) normal = Right();
    tangent = (tangent - normal * Dot(normal, tangent)).Normalized();
    if (tangent.SqrMagnitude() == 0.0f) tangent = AnyPerpendicular(normal);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal) {
    // Must run first: the subtraction below removes the right amounts only if normal and tangent
    // are already unit and orthogonal.
    OrthoNormalize(normal, tangent);
    binormal = (binormal - normal * Dot(normal, binormal) - tangent * Dot(tangent, binormal)).Normalized();
    if (binormal.SqrMagnitude() == 0.0f) binormal = Cross(normal, tangent);
}

}  // namespace engine
