#pragma once

#include <cmath>
#include <concepts>
#include <initializer_list>
#include <limits>

namespace engine {

// Single-precision scalar helpers. Angles are in degrees unless the name says radians.
// The int overloads are templates on exactly `int` so that a mixed call such as Clamp(speed, 0, 10)
// picks the float version instead of being ambiguous.
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    // The smallest positive float (a denormal), not the machine epsilon.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    template <std::same_as<int> T>
    static constexpr T Clamp(T value, T min, T max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // 0 when a == b rather than a division by zero.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    // Interpolates along the shorter way round, t clamped.
    static float LerpAngle(float a, float b, float t);
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);

    // Critically damped spring towards target; never passes it. Velocity is in units per second
    // and is carried between calls by the caller. It arrives (returns exactly target and sets the
    // velocity to 0) when a step would reach or pass the target or ends within 1e-5 of it
    // (relative; 1e-6 absolute near zero). A paused frame (deltaTime 0) changes nothing.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
    }
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed, float deltaTime);
    // The arrival test of SmoothDamp, shared by the vector forms: output is the unsnapped step.
    static bool SmoothDampArrived(float current, float target, float output);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float deltaTime) {
        return SmoothDampAngle(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
    }
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }

    // t wrapped into [0, length), also for negative t.
    static float Repeat(float t, float length);
    // t bounced between 0 and length.
    static float PingPong(float t, float length);
    // Shortest signed difference target - current, in (-180, 180].
    static float DeltaAngle(float current, float target);

    // Relative tolerance for large values, a few denormals near zero.
    static bool Approximately(float a, float b);

    // 1 for zero and positive values (including +0 and -0), -1 for negative ones.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    static float Abs(float f) { return std::fabs(f); }
    template <std::same_as<int> T>
    static constexpr T Abs(T value) {
        return value < 0 ? -value : value;
    }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    template <std::same_as<int> T>
    static constexpr T Min(T a, T b) {
        return a < b ? a : b;
    }
    template <std::same_as<int> T>
    static constexpr T Max(T a, T b) {
        return a > b ? a : b;
    }
    // An empty list gives 0.
    static float Min(std::initializer_list<float> values);
    static float Max(std::initializer_list<float> values);
    static int Min(std::initializer_list<int> values);
    static int Max(std::initializer_list<int> values);

    // Halves go to the even neighbour: Round(2.5) = 2, Round(3.5) = 4, Round(-2.5) = -2.
    static float Round(float f);
    static int RoundToInt(float f) { return static_cast<int>(Round(f)); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float power) { return std::exp(power); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    // Trigonometry in radians.
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    // Zero and negative values are not powers of two.
    static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    // The smallest power of two >= value; 0 for values <= 0.
    static int NextPowerOfTwo(int value);
    // The nearer power of two; a tie (3, 6, 12...) goes up.
    static int ClosestPowerOfTwo(int value);

    // Two-dimensional gradient noise in [0, 1]; 0.5 on every integer lattice point. Smooth and
    // deterministic: the same input always gives the same value, on every run.
    static float PerlinNoise(float x, float y);

    // The sRGB transfer curve, for one channel in 0..1.
    static float GammaToLinearSpace(float value);
    static float LinearToGammaSpace(float value);
};

}  // namespace engine
