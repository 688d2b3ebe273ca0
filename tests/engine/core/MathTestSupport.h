#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

// Readable values in failure messages (gtest finds these by argument-dependent lookup).
inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

}  // namespace engine

namespace engine::test {

// Component-wise within tolerance; tighter or looser than the 1e-5 built into operator==.
inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected,
                                       float tolerance = 1e-4f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within " << tolerance
                                         << " of " << ::testing::PrintToString(expected);
}

inline ::testing::AssertionResult Near(const Vector2& actual, const Vector2& expected,
                                       float tolerance = 1e-4f) {
    return Near(Vector3(actual), Vector3(expected), tolerance);
}

// Same rotation (q and -q alike), within an angle in degrees.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float degrees = 0.01f) {
    // In double and normalised: a float dot of equal rotations can read 0.99999994, i.e. 0.04 degrees.
    auto norm = [](const Quaternion& q) {
        return std::sqrt(static_cast<double>(q.x) * q.x + static_cast<double>(q.y) * q.y +
                         static_cast<double>(q.z) * q.z + static_cast<double>(q.w) * q.w);
    };
    const double dot =
        std::fabs((static_cast<double>(actual.x) * expected.x + static_cast<double>(actual.y) * expected.y +
                   static_cast<double>(actual.z) * expected.z + static_cast<double>(actual.w) * expected.w) /
                  (norm(actual) * norm(expected)));
    const double angle = 2.0 * std::acos(std::fmin(dot, 1.0)) * 180.0 / 3.14159265358979323846;
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << ::testing::PrintToString(actual) << " differs from " << ::testing::PrintToString(expected)
           << " by " << angle << " degrees";
}

// Two angles in degrees that name the same direction (350 and -10), within tolerance.
inline ::testing::AssertionResult SameAngle(float actual, float expected, float tolerance = 1e-3f) {
    const double d = std::remainder(static_cast<double>(actual) - expected, 360.0);
    if (std::fabs(d) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not the angle " << expected;
}

}  // namespace engine::test
