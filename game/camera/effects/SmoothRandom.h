#pragma once

#include <array>

#include "engine/core/Vector3.h"

namespace DunorGame::CameraSystem {

// Gradient noise over tables filled once from a clock-seeded generator.
class Perlin {
  public:
    Perlin();
    float Noise(float x) const;
    float Noise(float x, float y) const;
    float Noise(float x, float y, float z) const;

  private:
    static constexpr int B = 256;
    static constexpr int BM = 255;
    static constexpr int N = 4096;
    std::array<int, B + B + 2> p_{};
    std::array<float, B + B + 2> g1_{};
    std::array<std::array<float, 2>, B + B + 2> g2_{};
    std::array<std::array<float, 3>, B + B + 2> g3_{};
};

// Multifractal sums of Perlin noise over octaves of rising frequency.
class FractalNoise {
  public:
    FractalNoise(float inH, float inLacunarity, float inOctaves);
    float HybridMultifractal(float x, float y, float offset) const;
    float RidgedMultifractal(float x, float y, float offset, float gain) const;
    float BrownianMotion(float x, float y) const;

  private:
    Perlin noise_;
    float lacunarity_;
    float octaves_;
    std::array<float, 32> exponents_{};
};

// Smooth noise on game time, so that shakes freeze while the game is paused.
class SmoothRandom {
  public:
    static engine::Vector3 GetVector3(float speed);
    static float Get(float speed);

  private:
    static FractalNoise& Noise();
};

}  // namespace DunorGame::CameraSystem
