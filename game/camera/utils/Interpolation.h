#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace DunorGame::CameraSystem {

// Blend curves of the camera code. t is never clamped; the vector forms weigh every component alike.
class Interpolation {
  public:
    static float Lerp(float a, float b, float t);
    // Smoothstep weight 3t^2 - 2t^3.
    static float LerpS(float a, float b, float t);
    // Ease weight t + t^2 - t^3: a at t = 0, b at t = 1. The configuration blend uses it.
    static float LerpS2(float a, float b, float t);
    // Weight 1 - t - t^2 + t^3: b at t = 0 and a at t = 1, so callers pass 1 - t.
    static float LerpS3(float a, float b, float t);
    // Weight t^n (e^(n ln t)).
    static float LerpExpN(float a, float b, float t, float n);
    static float EaseInOutCubic(float t, float b, float c, float d);
    static float Cubic(float y0, float y1, float y2, float y3, float t);
    static float CatmullRom(float p0, float p1, float p2, float p3, float t);

    static engine::Vector2 Lerp(const engine::Vector2& a, const engine::Vector2& b, float t);
    static engine::Vector2 LerpS(const engine::Vector2& a, const engine::Vector2& b, float t);
    static engine::Vector2 LerpS2(const engine::Vector2& a, const engine::Vector2& b, float t);
    static engine::Vector2 LerpS3(const engine::Vector2& a, const engine::Vector2& b, float t);
    static engine::Vector3 Lerp(const engine::Vector3& a, const engine::Vector3& b, float t);
    static engine::Vector3 LerpS(const engine::Vector3& a, const engine::Vector3& b, float t);
    static engine::Vector3 LerpS2(const engine::Vector3& a, const engine::Vector3& b, float t);
    static engine::Vector3 LerpS3(const engine::Vector3& a, const engine::Vector3& b, float t);
    static engine::Vector3 LerpExpN(const engine::Vector3& a, const engine::Vector3& b, float t, float n);
    static engine::Vector3 CatmullRom(const engine::Vector3& p0, const engine::Vector3& p1,
                                      const engine::Vector3& p2, const engine::Vector3& p3, float t);

    // The weights themselves.
    static float WeightS(float t) { return 3 * t * t - 2 * t * t * t; }
    static float WeightS2(float t) { return t + t * t - t * t * t; }
    static float WeightS3(float t) { return 1 - t - t * t + t * t * t; }
};

}  // namespace DunorGame::CameraSystem
