/*
 * Implements the scalar helpers that are not inline: angles, stepping and damping towards a
 * target, rounding, powers of two, gradient noise and the sRGB curve. The angle versions use
 * DeltaAngle, itself built on Repeat, to turn a wrapped target into a signed difference that
 * linear code can handle. The only stored state is the noise table, built on first use and
 * read-only afterwards; SmoothDamp keeps its velocity in the caller's variable.
 */
#include "engine/core/Mathf.h"

#include <array>
#include <cstdint>
#include <utility>

namespace engine {

// The result is not wrapped: from 350 to 10 the delta is 20, so t = 0.5 gives 360, not 0.
float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Snapping inside the last step prevents overshoot. A negative maxDelta never passes this test
    // and moves away from target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Returns target as the caller wrote it: 350 towards 10 with maxDelta 30 gives 10. With
    // maxDelta 5 the call below steps from 350 towards 370 and gives 355.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

bool Mathf::SmoothDampArrived(float current, float target, float output) {
    // The sign of before tells the side of approach: from 0 to 10, an output of 10.2 leaves
    // remaining at -0.2, which counts as passed.
    const float before = target - current;
    const float remaining = target - output;
    // Reaching or passing the target in this step, or already on it.
    if (before > 0.0f ? remaining <= 0.0f : (before < 0.0f ? remaining >= 0.0f : true)) return true;
    // Near enough that float rounding would otherwise leave it creeping a few ulps short forever.
    return std::fabs(remaining) <= Max(1e-5f * std::fabs(target), 1e-6f);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    // The floor keeps omega finite, at most 20000, when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Cheap approximation of exp(-x), accurate enough for the step sizes of a frame.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Speed is limited by capping the distance the spring feels. With maxSpeed 10 and smoothTime
    // 0.5 that is 5 units, so going from 0 to 100 the spring pulls towards clampedTarget = 5 in
    // this step.
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float clampedTarget = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    const float output = clampedTarget + (change + temp) * decay;
    // Tested against the real target, not clampedTarget, so a speed-limited step does not count as
    // an arrival at the nearer point.
    if (SmoothDampArrived(current, target, output)) {
        currentVelocity = 0.0f;
        return target;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    // Moves target to the turn nearest current: 350 towards 10 becomes 350 towards 370, and 370 is
    // what is returned on arrival.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::Repeat(float t, float length) {
    // floor rounds down for negative t too: Repeat(-30, 360) is -30 + 360 = 330. The clamp catches
    // rounding that lands just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // Folds a period of twice the length: with length 3, t = 4 gives 3 - |4 - 3| = 2, on the way
    // back down.
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // Takes the short way round: from 10 to 350 Repeat gives 340, which becomes -20. Exactly 180
    // stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

bool Mathf::Approximately(float a, float b) {
    // The comparison is strict, so the Epsilon term is what lets 0 equal 0, where the relative
    // term is 0.
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::Min(std::initializer_list<float> values) {
    if (values.size() == 0) return 0.0f;
    float result = *values.begin();
    for (float v : values) result = v < result ? v : result;
    return result;
}

float Mathf::Max(std::initializer_list<float> values) {
    if (values.size() == 0) return 0.0f;
    float result = *values.begin();
    for (float v : values) result = v > result ? v : result;
    return result;
}

int Mathf::Min(std::initializer_list<int> values) {
    if (values.size() == 0) return 0;
    int result = *values.begin();
    for (int v : values) result = v < result ? v : result;
    return result;
}

int Mathf::Max(std::initializer_list<int> values) {
    if (values.size() == 0) return 0;
    int result = *values.begin();
    for (int v : values) result = v > result ? v : result;
    return result;
}

float Mathf::Round(float f) {
    // Explicit rather than nearbyint so the result never depends on the FPU rounding mode.
    // f - floor(f) is exact for every float, so the tie test is exact too.
    const float lower = std::floor(f);
    const float fraction = f - lower;
    if (fraction < 0.5f) return lower;
    if (fraction > 0.5f) return lower + 1.0f;
    // Only ties get here. fmod keeps the sign, so an odd negative gives -1, still nonzero: -2.5
    // has lower = -3 and goes up to -2.
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 0) return 0;
    // Subtracting 1 first lets an exact power map to itself. The shifts then copy the top bit into
    // all lower ones: 9 becomes 8, then 15, then 16, while 8 becomes 7, then 8.
    uint32_t v = static_cast<uint32_t>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value) {
    if (value <= 1) return 1;
    // Above 2^30 the next power does not fit an int.
    if (value > (1 << 30)) return 1 << 30;
    const int next = NextPowerOfTwo(value);
    const int previous = next >> 1;
    // For 5 the distances are 1 to 4 and 3 to 8, giving 4. An exact power equals next, at distance
    // 0, and is returned unchanged.
    return value - previous < next - value ? previous : next;
}

namespace {

// A fixed shuffle of 0..255, doubled so lookups never wrap. The seed is fixed on purpose: noise
// drives content (wobble, shake, terrain), which must look the same on every run.
struct NoisePermutation {
    std::array<uint8_t, 512> p{};
    NoisePermutation() {
        std::array<uint8_t, 256> base{};
        for (int i = 0; i < 256; ++i) base[i] = static_cast<uint8_t>(i);
        uint32_t state = 0x2545F491u;
        for (int i = 255; i > 0; --i) {
            state = state * 1664525u + 1013904223u;
            // Drops the low bits, which have short periods in a generator that wraps at a power of
            // two. Changing any constant here changes all noise.
            const int j = static_cast<int>((state >> 8) % static_cast<uint32_t>(i + 1));
            std::swap(base[i], base[j]);
        }
        for (int i = 0; i < 512; ++i) p[i] = base[i & 255];
    }
};

const NoisePermutation& Permutation() {
    static const NoisePermutation permutation;
    return permutation;
}

// Runs from 0 to 1 with zero first and second derivatives at both ends, so neighbouring cells join
// without a crease.
float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// Eight unit gradients, 45 degrees apart.
float Gradient(int hash, float x, float y) {
    constexpr float kDiagonal = 0.70710678f;
    switch (hash & 7) {
        case 0:
            return x;
        case 1:
            return -x;
        case 2:
            return y;
        case 3:
            return -y;
        case 4:
            return kDiagonal * (x + y);
        case 5:
            return kDiagonal * (x - y);
        case 6:
            return kDiagonal * (-x + y);
        default:
            return kDiagonal * (-x - y);
    }
}

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    const auto& p = Permutation().p;
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // Masking makes the pattern repeat every 256 units and maps negative cells into the table: -1
    // becomes 255.
    const int xi = static_cast<int>(static_cast<int64_t>(fx) & 255);
    const int yi = static_cast<int>(static_cast<int64_t>(fy) & 255);
    const float dx = x - fx;
    const float dy = y - fy;
    const float u = Fade(dx);
    const float v = Fade(dy);

    // The largest index is 255 + 255 + 1 = 511, the last entry of the doubled table.
    const int aa = p[p[xi] + yi];
    const int ab = p[p[xi] + yi + 1];
    const int ba = p[p[xi + 1] + yi];
    const int bb = p[p[xi + 1] + yi + 1];

    // Each corner's gradient is applied to the offset from that corner. On a lattice point the
    // offset and both weights are 0, so n is 0 and the result 0.5.
    const float bottom = LerpUnclamped(Gradient(aa, dx, dy), Gradient(ba, dx - 1.0f, dy), u);
    const float top = LerpUnclamped(Gradient(ab, dx, dy - 1.0f), Gradient(bb, dx - 1.0f, dy - 1.0f), u);
    const float n = LerpUnclamped(bottom, top, v);
    // With unit gradients |n| stays below sqrt(1/2); stretch that to the full 0..1 range.
    return Clamp01(0.5f + n * 0.70710678f);
}

float Mathf::GammaToLinearSpace(float value) {
    // The straight segment near black also takes negative input, keeping it away from pow.
    if (value <= 0.04045f) return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float Mathf::LinearToGammaSpace(float value) {
    // The same joint seen from the linear side: 0.0031308 * 12.92 is about 0.04045.
    if (value <= 0.0031308f) return value * 12.92f;
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

}  // namespace engine
