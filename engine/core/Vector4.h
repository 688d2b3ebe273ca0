/*
 * Provides a four-component float vector whose arithmetic, interpolation and comparison treat w
 * like the other three components. It is header-only and also completes the conversion from
 * Vector3 that Vector3.h merely declares. Conversions run implicitly in both directions, so values
 * pass between the two types without a cast, losing w on the way to Vector3. Normalising and
 * operator== share the same small tolerance, while Equals is exact.
 */
#pragma once

#include <cmath>
#include <stdexcept>

#include "engine/core/Vector3.h"

namespace engine {

// Homogeneous coordinates and shader parameters. A Vector3 converts with w = 0; converting back
// drops w.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    // Serves both as the length at or below which Normalized gives zero and as the distance within
    // which == holds.
    static constexpr float kEpsilon = 1e-5f;

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Zero for lengths at or below 1e-5.
    Vector4 Normalized() const {
        const float magnitude = Magnitude();
        // w counts towards the length, so normalising scales xyz by a different factor than
        // normalising the Vector3 part would. A NaN length fails the comparison and yields zero.
        return magnitude > kEpsilon ? Vector4{x / magnitude, y / magnitude, z / magnitude, w / magnitude}
                                    : Zero();
    }
    void Normalize() { *this = Normalized(); }
    constexpr bool Equals(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    constexpr void Set(float nx, float ny, float nz, float nw) { x = nx, y = ny, z = nz, w = nw; }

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
                throw std::out_of_range("Invalid Vector4 index!");
        }
    }
    // Returns a reference into the vector, so v[3] = 1 writes w. An index outside 0..3 throws, and
    // in a constant expression it fails to compile.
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
                throw std::out_of_range("Invalid Vector4 index!");
        }
    }

    // Does not divide by w: (2,4,6,2) becomes (2,4,6), not (1,2,3). Do a perspective divide before
    // converting.
    constexpr operator Vector3() const { return {x, y, z}; }

    constexpr Vector4& operator+=(const Vector4& o) { return x += o.x, y += o.y, z += o.z, w += o.w, *this; }
    constexpr Vector4& operator-=(const Vector4& o) { return x -= o.x, y -= o.y, z -= o.z, w -= o.w, *this; }
    constexpr Vector4& operator*=(float s) { return x *= s, y *= s, z *= s, w *= s, *this; }
    constexpr Vector4& operator/=(float s) { return x /= s, y /= s, z /= s, w /= s, *this; }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b) {
        return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}.Magnitude();
    }
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
        const Vector4 d{target.x - current.x, target.y - current.y, target.z - current.z,
                        target.w - current.w};
        const float sqrDistance = d.SqrMagnitude();
        // Equal points must return before the division by the distance. A negative delta skips the
        // arrival test and moves away from target.
        if (sqrDistance == 0.0f ||
            (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
            return target;
        // The fraction of the way to cover: a delta of 2.5 over a distance of 10 gives 0.25. It is
        // negative when moving away.
        const float f = maxDistanceDelta / std::sqrt(sqrDistance);
        return {current.x + d.x * f, current.y + d.y * f, current.z + d.z * f, current.w + d.w * f};
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    // A NaN component in a loses to the one in b, but a NaN in b is returned, since the comparison
    // is false in both cases. Max behaves the same way.
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w};
    }
};

// Defined here because the body needs the complete Vector4; code that converts a Vector3 must
// include this header.
constexpr Vector3::operator Vector4() const {
    return {x, y, z, 0.0f};
}

// Adding a Vector4 to a Vector3 is ambiguous, as each can convert to the other; convert one
// operand explicitly.
constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(const Vector4& a) {
    return {-a.x, -a.y, -a.z, -a.w};
}
constexpr Vector4 operator*(const Vector4& a, float s) {
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
constexpr Vector4 operator*(float s, const Vector4& a) {
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
constexpr Vector4 operator/(const Vector4& a, float s) {
    return {a.x / s, a.y / s, a.z / s, a.w / s};
}

// Equal when closer than 1e-5 (exactly equal values too).
constexpr bool operator==(const Vector4& a, const Vector4& b) {
    // Needed for infinities: their difference is NaN, which would fail the distance test below.
    if (a.Equals(b)) return true;
    const Vector4 d = a - b;
    // Comparing squares saves the root. The tolerance is not transitive: x values 0, 0.8e-5 and
    // 1.6e-5 are equal to their neighbours, but the first and last differ, so do not rely on ==
    // for grouping or hashing.
    return d.SqrMagnitude() < Vector4::kEpsilon * Vector4::kEpsilon;
}
constexpr bool operator!=(const Vector4& a, const Vector4& b) {
    return !(a == b);
}

}  // namespace engine
