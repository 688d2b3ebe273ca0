#include "engine/core/Quaternion.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

// Below this cos(pitch) the pitch counts as exactly +-90: yaw and roll then turn about the same
// axis and only their sum (or difference) is defined. Well above the noise of a float quaternion
// (about 1e-7), well below any pitch a game would set on purpose.
constexpr double kGimbalCos = 1e-5;

// Degrees wrapped into [0, 360); -0 and values that round up to 360 read as 0.
float WrapDegrees(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    const float f = static_cast<float>(r);
    return (f >= 360.0f || f == 0.0f) ? 0.0f : f;
}

Quaternion FromDoubles(double x, double y, double z, double w) {
    const double n2 = x * x + y * y + z * z + w * w;
    // Unit already (identity, for one): dividing by one changes nothing and costs four divisions.
    if (n2 == 1.0)
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)};
    const double n = std::sqrt(n2);
    if (n == 0.0) return Quaternion::Identity();
    return {static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n),
            static_cast<float>(w / n)};
}

// Rotation whose columns are the orthonormal basis r, u, f (right, up, forward).
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    const double m00 = r.x, m10 = r.y, m20 = r.z;
    const double m01 = u.x, m11 = u.y, m21 = u.z;
    const double m02 = f.x, m12 = f.y, m22 = f.z;
    const double trace = m00 + m11 + m22;
    // Branch on the largest diagonal term so the square root never takes a tiny argument.
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        return FromDoubles((m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s);
    }
    if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        return FromDoubles(0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s);
    }
    if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        return FromDoubles((m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s);
    }
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    return FromDoubles((m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s);
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    // Closed form of AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward), in double so
    // large or negative inputs lose nothing before the final rounding.
    const double hx = std::fmod(static_cast<double>(x), 720.0) * kDegToRad * 0.5;
    const double hy = std::fmod(static_cast<double>(y), 720.0) * kDegToRad * 0.5;
    const double hz = std::fmod(static_cast<double>(z), 720.0) * kDegToRad * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    return FromDoubles(cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
                       cy * cx * cz + sy * sx * sz);
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.0f) return Identity();
    const double half = std::fmod(static_cast<double>(degrees), 720.0) * kDegToRad * 0.5;
    const double s = std::sin(half);
    return FromDoubles(n.x * s, n.y * s, n.z * s, std::cos(half));
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Identity();
    Vector3 r = Vector3::Cross(up.Normalized(), f);
    if (r.SqrMagnitude() < 1e-12f) return FromToRotation(Vector3::Forward(), f);
    r.Normalize();
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
    // In double the products of float components are exact, so the cross product of nearly
    // opposite vectors still has a usable direction; only exact opposites need a chosen axis.
    const double dot =
        static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z;
    const double cx = static_cast<double>(a.y) * b.z - static_cast<double>(a.z) * b.y;
    const double cy = static_cast<double>(a.z) * b.x - static_cast<double>(a.x) * b.z;
    const double cz = static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
    if (dot < 0.0 && cx * cx + cy * cy + cz * cz < 1e-24) {
        // Opposite: any perpendicular axis works. Prefer world up, so a level direction turns
        // round without rolling over.
        Vector3 axis = Vector3::ProjectOnPlane(Vector3::Up(), a).Normalized();
        if (axis.SqrMagnitude() == 0.0f) axis = Vector3::ProjectOnPlane(Vector3::Right(), a).Normalized();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // (a x b, 1 + a.b) normalised is the rotation by the angle between them: its half angle falls
    // out without any trigonometry.
    return FromDoubles(cx, cy, cz, 1.0 + dot);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    double dot = Dot(a, b);
    double sign = 1.0;
    if (dot < 0.0) {
        dot = -dot;
        sign = -1.0;
    }
    double wa, wb;
    if (dot > 0.9995) {
        // Nearly the same rotation: sin(theta) is too small to divide by, and lerp is exact enough.
        wa = 1.0 - t;
        wb = t;
    } else {
        const double theta = std::acos(dot);
        const double sinTheta = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    wb *= sign;
    return FromDoubles(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w);
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const double wa = 1.0 - t;
    const double wb = Dot(a, b) < 0.0f ? -static_cast<double>(t) : t;
    return FromDoubles(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w);
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    if (dot > 1.0f - kEpsilon) return 0.0f;
    return static_cast<float>(std::acos(static_cast<double>(dot)) * 2.0 * kRadToDeg);
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    if (n == 0.0f) return Identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    return FromDoubles(q.x, q.y, q.z, q.w);
}

Vector3 Quaternion::EulerAngles() const {
    const double n = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y +
                               static_cast<double>(z) * z + static_cast<double>(w) * w);
    if (n == 0.0) return Vector3::Zero();
    const double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // The rotation matrix entries that Ry(yaw) * Rx(pitch) * Rz(roll) makes simple:
    // m12 = -sin(pitch); (m10, m11) = cos(pitch) (sin, cos)(roll); (m02, m22) = cos(pitch) (sin, cos)(yaw).
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m01 = 2.0 * (qx * qy - qw * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    const double sinPitch = -m12;
    const double cosPitch = std::hypot(m10, m11);
    double pitch, yaw, roll;
    if (cosPitch > kGimbalCos) {
        pitch = std::atan2(sinPitch, cosPitch);
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else if (sinPitch > 0.0) {
        // Looking straight down: row 0 holds (cos, sin)(yaw - roll).
        pitch = kPi / 2.0;
        yaw = std::atan2(m01, m00);
        roll = 0.0;
    } else {
        // Straight up: row 0 holds (cos, -sin)(yaw + roll).
        pitch = -kPi / 2.0;
        yaw = std::atan2(-m01, m00);
        roll = 0.0;
    }
    return {WrapDegrees(pitch * kRadToDeg), WrapDegrees(yaw * kRadToDeg), WrapDegrees(roll * kRadToDeg)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const Quaternion q = Normalized();
    const double s = std::sqrt(static_cast<double>(q.x) * q.x + static_cast<double>(q.y) * q.y +
                               static_cast<double>(q.z) * q.z);
    // atan2 rather than acos(w): acos loses small angles.
    angle = static_cast<float>(2.0 * std::atan2(s, static_cast<double>(q.w)) * kRadToDeg);
    if (s < 1e-9) {
        axis = Vector3::Right();
        return;
    }
    axis = {static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s)};
}

}  // namespace engine
