/*
 * Defines a two-float vector with its arithmetic, comparison and interpolation, mostly inline and
 * constexpr. It is tied to Vector3 in both directions: Vector2 converts to it implicitly, and the
 * body of Vector3's conversion back is defined here, once Vector2 is complete. Code that uses that
 * conversion therefore needs this header. Equality by operator is tolerant, while Equals is exact.
 */
#pragma once

#include <limits>
#include <stdexcept>

#include "engine/core/Vector3.h"

namespace engine {

// Screen and UI space: +x right, +y up. Converts implicitly to and from Vector3 (z = 0 / dropped).
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    // A length, not a squared length: Normalized compares it with the magnitude, and operator==
    // squares it first.
    static constexpr float kEpsilon = 1e-5f;

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }
    static constexpr Vector2 PositiveInfinity() {
        return {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    }
    static constexpr Vector2 NegativeInfinity() {
        return {-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    }

    float Magnitude() const;
    // Needs no root, so it is the cheaper choice for comparing lengths: (3, 4) gives 25.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // Zero for lengths at or below 1e-5.
    Vector2 Normalized() const;
    void Normalize() { *this = Normalized(); }
    // Exact comparison, unlike operator==; a NaN component makes it false.
    constexpr bool Equals(const Vector2& o) const { return x == o.x && y == o.y; }
    constexpr void Set(float nx, float ny) { x = nx, y = ny; }

    // Throws for an index other than 0 or 1; in a constant expression such an index fails to
    // compile instead.
    constexpr float operator[](int i) const {
        switch (i) {
            case 0:
                return x;
            case 1:
                return y;
            default:
                throw std::out_of_range("Invalid Vector2 index!");
        }
    }
    // Returns a reference, so v[1] = 2 writes y.
    constexpr float& operator[](int i) {
        switch (i) {
            case 0:
                return x;
            case 1:
                return y;
            default:
                throw std::out_of_range("Invalid Vector2 index!");
        }
    }

    // Implicit, so a Vector2 can be passed directly to functions that take a Vector3.
    constexpr operator Vector3() const { return {x, y, 0.0f}; }

    constexpr Vector2& operator+=(const Vector2& o) { return x += o.x, y += o.y, *this; }
    constexpr Vector2& operator-=(const Vector2& o) { return x -= o.x, y -= o.y, *this; }
    constexpr Vector2& operator*=(float s) { return x *= s, y *= s, *this; }
    constexpr Vector2& operator/=(float s) { return x /= s, y /= s, *this; }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b);
    // A t outside 0..1 extrapolates: from 0 to 10, t = 1.5 gives 15.
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Limits t to 0..1 first, so the result does not run past either end.
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    // Unsigned, 0..180 degrees.
    static float Angle(const Vector2& from, const Vector2& to);
    // Positive counter-clockwise (from Right towards Up).
    static float SignedAngle(const Vector2& from, const Vector2& to);
    static Vector2 ClampMagnitude(const Vector2& vector, float maxLength);
    // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // Turned 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // inNormal must have length 1. For (1, -1) on the normal (0, 1), f is 2 and the result is (1,
    // 1); a longer normal would overshoot.
    static constexpr Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal) {
        const float f = -2.0f * Dot(inNormal, inDirection);
        return {f * inNormal.x + inDirection.x, f * inNormal.y + inDirection.y};
    }
    // As Vector3::SmoothDamp.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
    // Passes infinity as the maximum speed, which leaves the speed unlimited.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                              float smoothTime, float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime,
                          std::numeric_limits<float>::infinity(), deltaTime);
    }
};

// Drops z. Vector3 can only declare this, since returning a Vector2 needs the complete type.
constexpr Vector3::operator Vector2() const {
    return {x, y};
}

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(const Vector2& a) {
    return {-a.x, -a.y};
}
constexpr Vector2 operator*(const Vector2& a, float s) {
    return {a.x * s, a.y * s};
}
constexpr Vector2 operator*(float s, const Vector2& a) {
    return {a.x * s, a.y * s};
}
// Divides without a zero check, so under IEEE rules a zero s gives infinities or NaN.
constexpr Vector2 operator/(const Vector2& a, float s) {
    return {a.x / s, a.y / s};
}
// Component-wise, as UI layout code likes.
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
}
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) {
    return {a.x / b.x, a.y / b.y};
}

// Equal when closer than 1e-5 (exactly equal values too).
constexpr bool operator==(const Vector2& a, const Vector2& b) {
    // Needed for infinities: their difference is NaN, which would fail the distance test below
    // even for identical vectors.
    if (a.Equals(b)) return true;
    const float dx = a.x - b.x, dy = a.y - b.y;
    // Compares squares to avoid a root. The tolerance is absolute and not transitive: a may equal
    // b and b equal c while a and c differ.
    return dx * dx + dy * dy < Vector2::kEpsilon * Vector2::kEpsilon;
}
constexpr bool operator!=(const Vector2& a, const Vector2& b) {
    // Defined through operator== so that the two share one tolerance and cannot disagree.
    return !(a == b);
}

}  // namespace engine
