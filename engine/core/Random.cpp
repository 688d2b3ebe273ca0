/*
 * Draws integers, floats, points and rotations from one shared xoshiro state. InitState and
 * SetState replace that state, and Next alone steps it forward for every draw. Results therefore
 * depend on the order and number of draws: one extra call shifts the whole sequence after it.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <random>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kMaxValue24 = 16777215.0f;  // 2^24 - 1: every 24-bit integer is exact in a float

std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// Advances x itself, so two calls in a row on one seed give different words.
std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The all-zero state is the one xoshiro cannot leave.
Random::State Usable(Random::State s) {
    if ((s.s[0] | s.s[1] | s.s[2] | s.s[3]) == 0) s.s[0] = 1;
    return s;
}

Random::State FromSeed(std::uint32_t seed) {
    std::uint64_t x = seed;
    std::uint64_t a = SplitMix64(x);
    std::uint64_t b = SplitMix64(x);
    return Usable({{static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
                    static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)}});
}

Random::State& Current() {
    static Random::State state = FromSeed(std::random_device{}());
    return state;
}

std::uint32_t Next() {
    std::uint32_t* s = Current().s;
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    // Saved before the steps below change s[1].
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

// [-1, 1]
float Signed() {
    return Random::Value() * 2.0f - 1.0f;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    Current() = FromSeed(seed);
}

Random::State Random::GetState() {
    return Current();
}

void Random::SetState(const State& state) {
    Current() = Usable(state);
}

std::uint32_t Random::NextUInt() {
    return Next();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Multiply-and-reject (Lemire): unbiased, and rarely draws twice.
    const std::uint32_t range =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // The high 32 bits of the product are the result: for range 6, a draw of 0x80000001 gives 3 *
    // 2^32 + 6, so 3.
    std::uint64_t m = static_cast<std::uint64_t>(Next()) * range;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < range) {
        // Wraps to 2^32 mod range, which is 4 for range 6; redrawing while low is under it leaves
        // each result equally many draws. It is always below range, so the outer test can skip
        // this division.
        const std::uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(Next()) * range;
            low = static_cast<std::uint32_t>(m);
        }
    }
    // Summed in 64 bits because the offset can exceed INT_MAX when the bounds lie far apart.
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(m >> 32));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = Value();
    // This form is exact at both ends and cannot overflow for bounds of opposite sign.
    float r = minInclusive * (1.0f - t) + maxInclusive * t;
    // Rounding can push the sum just past a bound, and the bounds may be reversed, hence the
    // sorted clamp.
    const float lo = std::fmin(minInclusive, maxInclusive);
    const float hi = std::fmax(minInclusive, maxInclusive);
    return r < lo ? lo : r > hi ? hi : r;
}

float Random::Value() {
    return static_cast<float>(Next() >> 8) / kMaxValue24;
}

Vector3 Random::InsideUnitSphere() {
    while (true) {
        // Braces evaluate left to right, so a seed fills x, y and z in the same order on every
        // compiler. About half the tries land in the ball, so the number of draws varies.
        Vector3 p{Signed(), Signed(), Signed()};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 Random::InsideUnitCircle() {
    while (true) {
        Vector2 p{Signed(), Signed()};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    // Height uniform in [-1, 1] and angle uniform: uniform over the sphere (Archimedes).
    const float z = Signed();
    const float phi = Value() * kTwoPi;
    const float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

Quaternion Random::RotationUniform() {
    // Shoemake's subgroup algorithm.
    const float u1 = Value();
    const float a = Value() * kTwoPi;
    const float b = Value() * kTwoPi;
    // The four squares add up to (1 - u1) + u1 = 1, so the result has unit length, within
    // rounding, without normalising.
    const float s1 = std::sqrt(1.0f - u1);
    const float s2 = std::sqrt(u1);
    return {s1 * std::sin(a), s1 * std::cos(a), s2 * std::sin(b), s2 * std::cos(b)};
}

}  // namespace engine
