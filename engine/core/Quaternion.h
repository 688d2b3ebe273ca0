#pragma once

#include <stdexcept>

#include "engine/core/Vector3.h"

namespace engine {

// Unit quaternion (x, y, z) = axis * sin(angle / 2), w = cos(angle / 2); q * v is q v q^-1 and
// a * b applies b first. These are the textbook formulas; in our left-handed frame (y up, +z
// forward, +x right) a positive angle turns clockwise as seen from the axis tip looking back at
// the origin:
//   AngleAxis(90, Up())      * Forward() == Right()    (yaw right)
//   AngleAxis(90, Right())   * Forward() == Down()     (pitch down)
//   AngleAxis(90, Forward()) * Right()   == Up()       (roll)
// Euler angles are degrees, applied roll (z) first, then pitch (x), then yaw (y):
//   Euler(x, y, z) == AngleAxis(y, Up()) * AngleAxis(x, Right()) * AngleAxis(z, Forward()).
// EulerAngles() reads each component back in [0, 360); at pitch +-90 (gimbal lock) the roll reads 0
// and the yaw carries the whole turn.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // Rotations whose dot product exceeds 1 - kEpsilon are treated as the same.
    static constexpr float kEpsilon = 1e-6f;

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // Identity for a zero axis; the axis need not be unit length.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Rotation whose forward is `forward` and whose up is as close to `up` as possible. A zero
    // forward gives identity; an up parallel to forward gives the shortest turn from Forward().
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
    // Shortest rotation taking the direction of from to that of to; for opposite vectors a half
    // turn about an axis perpendicular to from (world up when possible).
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Shortest-path spherical interpolation; t clamped to 0..1 (Unclamped extrapolates).
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter path; cheaper, uneven speed.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta, never past to.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    // The angle in degrees (0..180) of the rotation taking a to b.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // The true inverse (conjugate / squared norm); the conjugate for unit quaternions.
    static Quaternion Inverse(const Quaternion& q);
    // Identity when q is (nearly) zero.
    static Quaternion Normalize(const Quaternion& q);

    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& euler) { *this = Euler(euler); }
    // Angle in degrees in [0, 360], axis unit length; identity gives angle 0 and axis Right().
    void ToAngleAxis(float& angle, Vector3& axis) const;
    Quaternion Normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    constexpr bool Equals(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    constexpr void Set(float nx, float ny, float nz, float nw) { x = nx, y = ny, z = nz, w = nw; }
    void SetFromToRotation(const Vector3& from, const Vector3& to) { *this = FromToRotation(from, to); }
    void SetLookRotation(const Vector3& forward, const Vector3& up = Vector3::Up()) {
        *this = LookRotation(forward, up);
    }

    constexpr float operator[](int i) const {
        switch (i) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            case 3:
                return w;
            default:
                throw std::out_of_range("Invalid Quaternion index!");
        }
    }
    constexpr float& operator[](int i) {
        switch (i) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            case 3:
                return w;
            default:
                throw std::out_of_range("Invalid Quaternion index!");
        }
    }
};

// Composition: (a * b) * v == a * (b * v).
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v; q is assumed unit length.
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

constexpr Quaternion& operator*=(Quaternion& a, const Quaternion& b) {
    return a = a * b;
}

// Same rotation within the dot-product tolerance (about 0.16 degrees). q and -q are the same
// rotation and compare equal, so a slerp that took the short way still matches its target.
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    const float dot = Quaternion::Dot(a, b);
    return a.Equals(b) || (dot < 0.0f ? -dot : dot) > 1.0f - Quaternion::kEpsilon;
}
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

}  // namespace engine
