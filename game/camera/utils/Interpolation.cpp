/*
 * Computes blends between two values and curves through four. The Lerp family turns t into a
 * weight and hands it to Weighted, so the variants differ only in that weight. The vector
 * CatmullRom runs the scalar one per component.
 */
#include "game/camera/utils/Interpolation.h"

#include <cmath>

namespace DunorGame::CameraSystem {

using engine::Vector2;
using engine::Vector3;

namespace {
// This form gives exactly a at f = 0 and exactly b at f = 1, which a + (b - a) * f can miss by
// rounding.
template <class T>
T Weighted(const T& a, const T& b, float f) {
    return a * (1 - f) + b * f;
}
// For positive n, t = 0 gives log = -infinity and so weight 0. A negative t gives NaN.
float WeightExpN(float t, float n) {
    return std::exp(n * std::log(t));
}
}  // namespace

float Interpolation::Lerp(float a, float b, float t) {
    return Weighted(a, b, t);
}
// Keep t in 0..1: at t = 1.5 the weight is 6.75 - 6.75 = 0, which is back at a.
float Interpolation::LerpS(float a, float b, float t) {
    return Weighted(a, b, WeightS(t));
}
float Interpolation::LerpS2(float a, float b, float t) {
    return Weighted(a, b, WeightS2(t));
}
// The weight is 1 - WeightS2(t), so this equals LerpS2 with a and b swapped. At t = 0.5 it is
// 0.375 against 0.625.
float Interpolation::LerpS3(float a, float b, float t) {
    return Weighted(a, b, WeightS3(t));
}
float Interpolation::LerpExpN(float a, float b, float t, float n) {
    return Weighted(a, b, WeightExpN(t, n));
}

// Time t of duration d, from b, changing by c. With b = 0, c = 10, d = 2: t = 0.5 gives 0.625, t =
// 1 gives 5 and t = 2 gives 10. d must not be zero.
float Interpolation::EaseInOutCubic(float t, float b, float c, float d) {
    const float u = t / (d / 2);
    if (u < 1) return c / 2 * u * u * u + b;
    const float v = u - 2;
    return c / 2 * (v * v * v + 2) + b;
}

// Runs from y1 at t = 0 to y2 at t = 1, where the four coefficients add up to y2. y0 and y3 only
// shape the bend.
float Interpolation::Cubic(float y0, float y1, float y2, float y3, float t) {
    const float a0 = y3 - y2 - y0 + y1;
    const float a1 = y0 - y1 - a0;
    const float a2 = y2 - y0;
    const float a3 = y1;
    return a0 * t * t * t + a1 * t * t + a2 * t + a3;
}

// Also runs from p1 to p2. The slope at p1 is (p2 - p0) / 2, so neighbouring segments join
// smoothly.
float Interpolation::CatmullRom(float p0, float p1, float p2, float p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * (2 * p1 + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                   (-p0 + 3 * p1 - 3 * p2 + p3) * t3);
}

Vector2 Interpolation::Lerp(const Vector2& a, const Vector2& b, float t) {
    return Weighted(a, b, t);
}
Vector2 Interpolation::LerpS(const Vector2& a, const Vector2& b, float t) {
    return Weighted(a, b, WeightS(t));
}
Vector2 Interpolation::LerpS2(const Vector2& a, const Vector2& b, float t) {
    return Weighted(a, b, WeightS2(t));
}
Vector2 Interpolation::LerpS3(const Vector2& a, const Vector2& b, float t) {
    return Weighted(a, b, WeightS3(t));
}
Vector3 Interpolation::Lerp(const Vector3& a, const Vector3& b, float t) {
    return Weighted(a, b, t);
}
Vector3 Interpolation::LerpS(const Vector3& a, const Vector3& b, float t) {
    return Weighted(a, b, WeightS(t));
}
Vector3 Interpolation::LerpS2(const Vector3& a, const Vector3& b, float t) {
    return Weighted(a, b, WeightS2(t));
}
Vector3 Interpolation::LerpS3(const Vector3& a, const Vector3& b, float t) {
    return Weighted(a, b, WeightS3(t));
}
Vector3 Interpolation::LerpExpN(const Vector3& a, const Vector3& b, float t, float n) {
    return Weighted(a, b, WeightExpN(t, n));
}
Vector3 Interpolation::CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                  float t) {
    return {CatmullRom(p0.x, p1.x, p2.x, p3.x, t), CatmullRom(p0.y, p1.y, p2.y, p3.y, t),
            CatmullRom(p0.z, p1.z, p2.z, p3.z, t)};
}

}  // namespace DunorGame::CameraSystem
