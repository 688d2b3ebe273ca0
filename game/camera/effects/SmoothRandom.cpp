/*
 * Turns game time into smooth pseudo-random values. The Perlin constructor fills a shuffled index
 * table and gradient tables, and the Noise overloads blend the gradients at the corners of the
 * cell that holds the point. FractalNoise adds octaves of that noise, each weighted by a
 * precomputed exponent. SmoothRandom feeds scaled game time into one shared FractalNoise, so equal
 * times and speeds give equal results within a run.
 */
#include "game/camera/effects/SmoothRandom.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <utility>

#include "engine/core/Time.h"

namespace DunorGame::CameraSystem {

namespace {
// The slope is zero at 0 and 1, so neighbouring cells join without a kink. For t = 0.25 the result
// is 0.0625 * 2.5 = 0.15625.
float SCurve(float t) {
    return t * t * (3 - 2 * t);
}
float Lerp(float t, float a, float b) {
    return a + t * (b - a);
}
// A zero vector stays as it is, since dividing by its length would give NaN. The constructor can
// draw one, because unit() may return 0 for each component.
void Normalize(float* v, int n) {
    float s = 0;
    for (int i = 0; i < n; ++i) s += v[i] * v[i];
    s = std::sqrt(s);
    if (s <= 0) return;
    for (int i = 0; i < n; ++i) v[i] /= s;
}
}  // namespace

// The generator is seeded from the clock, so the noise pattern differs between runs.
Perlin::Perlin() {
    std::mt19937 rnd(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int> pick(0, B + B - 1);
    // Maps 0..511 to -1..0.99609375: a pick of 0 gives -1, 256 gives 0 and 511 gives 255/256.
    const auto unit = [&] { return static_cast<float>(pick(rnd) - B) / B; };
    for (int i = 0; i < B; ++i) {
        p_[i] = i;
        g1_[i] = unit();
        g2_[i] = {unit(), unit()};
        Normalize(g2_[i].data(), 2);
        g3_[i] = {unit(), unit(), unit()};
        Normalize(g3_[i].data(), 3);
    }
    // Swapping from the top down with a random lower or equal index keeps p_ a permutation of
    // 0..255, which later lookups use as table indices.
    for (int i = B - 1; i > 0; --i) std::swap(p_[i], p_[std::uniform_int_distribution<int>(0, i)(rnd)]);
    // Repeats the start of each table behind its end, so a sum such as p_[i + by0], at most 255 +
    // 255 = 510, needs no second mask. The loop must count upwards: the last two passes read
    // entries 256 and 257, which its first two passes wrote.
    for (int i = 0; i < B + 2; ++i) {
        p_[B + i] = p_[i];
        g1_[B + i] = g1_[i];
        g2_[B + i] = g2_[i];
        g3_[B + i] = g3_[i];
    }
}

float Perlin::Noise(float x) const {
    // The shift by N keeps t positive for x above -4096, where the int cast and floor agree. For x
    // = -0.25, t is 4095.75, so the cell is 255, its neighbour wraps to 0 and rx0 is 0.75.
    const float t = x + N;
    const int bx0 = static_cast<int>(t) & BM, bx1 = (bx0 + 1) & BM;
    const float rx0 = t - std::floor(t), rx1 = rx0 - 1;
    return Lerp(SCurve(rx0), rx0 * g1_[p_[bx0]], rx1 * g1_[p_[bx1]]);
}

float Perlin::Noise(float x, float y) const {
    const float tx = x + N, ty = y + N;
    const int bx0 = static_cast<int>(tx) & BM, bx1 = (bx0 + 1) & BM;
    const int by0 = static_cast<int>(ty) & BM, by1 = (by0 + 1) & BM;
    const float rx0 = tx - std::floor(tx), rx1 = rx0 - 1;
    const float ry0 = ty - std::floor(ty), ry1 = ry0 - 1;
    // Hashes x first and then adds y before the second lookup, so each corner's gradient depends
    // on both coordinates.
    const int i = p_[bx0], j = p_[bx1];
    const int b00 = p_[i + by0], b10 = p_[j + by0], b01 = p_[i + by1], b11 = p_[j + by1];
    const auto at = [this](int b, float rx, float ry) { return rx * g2_[b][0] + ry * g2_[b][1]; };
    const float sx = SCurve(rx0), sy = SCurve(ry0);
    const float a = Lerp(sx, at(b00, rx0, ry0), at(b10, rx1, ry0));
    const float b = Lerp(sx, at(b01, rx0, ry1), at(b11, rx1, ry1));
    return Lerp(sy, a, b);
}

float Perlin::Noise(float x, float y, float z) const {
    const float tx = x + N, ty = y + N, tz = z + N;
    const int bx0 = static_cast<int>(tx) & BM, bx1 = (bx0 + 1) & BM;
    const int by0 = static_cast<int>(ty) & BM, by1 = (by0 + 1) & BM;
    const int bz0 = static_cast<int>(tz) & BM, bz1 = (bz0 + 1) & BM;
    const float rx0 = tx - std::floor(tx), rx1 = rx0 - 1;
    const float ry0 = ty - std::floor(ty), ry1 = ry0 - 1;
    const float rz0 = tz - std::floor(tz), rz1 = rz0 - 1;
    const int i = p_[bx0], j = p_[bx1];
    const int b00 = p_[i + by0], b10 = p_[j + by0], b01 = p_[i + by1], b11 = p_[j + by1];
    const auto at = [this](int b, float rx, float ry, float rz) {
        return rx * g3_[b][0] + ry * g3_[b][1] + rz * g3_[b][2];
    };
    const float sx = SCurve(rx0), sy = SCurve(ry0), sz = SCurve(rz0);
    // Blends the four corners of one z face. The outer Lerp then joins the two faces; b00 + bz
    // stays within the repeated tables.
    const auto plane = [&](int bz, float rz) {
        const float a = Lerp(sx, at(b00 + bz, rx0, ry0, rz), at(b10 + bz, rx1, ry0, rz));
        const float b = Lerp(sx, at(b01 + bz, rx0, ry1, rz), at(b11 + bz, rx1, ry1, rz));
        return Lerp(sy, a, b);
    };
    return Lerp(sz, plane(bz0, rz0), plane(bz1, rz1));
}

// The cap of 30 keeps the highest index written at 30, inside the 32 entries.
FractalNoise::FractalNoise(float inH, float inLacunarity, float inOctaves)
    : lacunarity_(inLacunarity), octaves_(std::min(inOctaves, 30.0f)) {
    float frequency = 1;
    // The bound is inclusive because a fractional octave count reads one entry past the whole
    // octaves. With 8.36, entries 0 to 8 are filled.
    for (int i = 0; i <= static_cast<int>(octaves_); ++i) {
        exponents_[static_cast<size_t>(i)] = std::pow(frequency, -inH);
        frequency *= lacunarity_;
    }
}

float FractalNoise::HybridMultifractal(float x, float y, float offset) const {
    float result = (noise_.Noise(x, y) + offset) * exponents_[0];
    float weight = result;
    x *= lacunarity_;
    y *= lacunarity_;
    int i = 1;
    for (; i < static_cast<int>(octaves_); ++i) {
        // The weight is the running product of earlier signals, so a weak start also damps the
        // finer octaves. Only the upper side is capped; a negative weight passes through.
        weight = std::min(weight, 1.0f);
        const float signal = (noise_.Noise(x, y) + offset) * exponents_[static_cast<size_t>(i)];
        result += weight * signal;
        weight *= signal;
        x *= lacunarity_;
        y *= lacunarity_;
    }
    const float remainder = octaves_ - static_cast<float>(static_cast<int>(octaves_));
    // The fractional octave fades in by its share: 8.36 adds 0.36 of octave 8, without offset or
    // weight.
    if (remainder > 0) result += remainder * noise_.Noise(x, y) * exponents_[static_cast<size_t>(i)];
    return result;
}

float FractalNoise::RidgedMultifractal(float x, float y, float offset, float gain) const {
    // Folding the noise with fabs and subtracting it puts the ridges where the noise crosses zero;
    // squaring sharpens them. Each later octave is weighted by the previous signal, and a
    // fractional octave count is ignored here.
    float signal = offset - std::fabs(noise_.Noise(x, y));
    signal *= signal;
    float result = signal;
    for (int i = 1; i < static_cast<int>(octaves_); ++i) {
        x *= lacunarity_;
        y *= lacunarity_;
        const float weight = std::clamp(signal * gain, 0.0f, 1.0f);
        signal = offset - std::fabs(noise_.Noise(x, y));
        signal *= signal * weight;
        result += signal * exponents_[static_cast<size_t>(i)];
    }
    return result;
}

float FractalNoise::BrownianMotion(float x, float y) const {
    float value = 0;
    int i = 0;
    for (; i < static_cast<int>(octaves_); ++i) {
        value += noise_.Noise(x, y) * exponents_[static_cast<size_t>(i)];
        x *= lacunarity_;
        y *= lacunarity_;
    }
    const float remainder = octaves_ - static_cast<float>(static_cast<int>(octaves_));
    if (remainder > 0) value += remainder * noise_.Noise(x, y) * exponents_[static_cast<size_t>(i)];
    return value;
}

// Built on the first call and then shared, so the tables are filled only once.
FractalNoise& SmoothRandom::Noise() {
    static FractalNoise noise(1.27f, 2.04f, 8.36f);
    return noise;
}

engine::Vector3 SmoothRandom::GetVector3(float speed) {
    const float t = engine::Time::GameTime() * 0.01f * speed;
    FractalNoise& n = Noise();
    // The three fixed y values read separate rows of one noise field, so the components vary
    // differently over the same t. A game time of 5 at speed 10 gives t = 0.5.
    return {n.HybridMultifractal(t, 15.73f, 0), n.HybridMultifractal(t, 63.94f, 0),
            n.HybridMultifractal(t, 0.2f, 0)};
}

float SmoothRandom::Get(float speed) {
    // The second 0.01 makes this move a hundred times slower than GetVector3 at equal speed.
    return Noise().HybridMultifractal(engine::Time::GameTime() * 0.01f * speed * 0.01f, 15.7f, 0.65f);
}

}  // namespace DunorGame::CameraSystem
