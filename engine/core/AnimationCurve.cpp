/*
 * Evaluates keyframed curves by cubic Hermite interpolation. Evaluation needs keys in time order,
 * so Evaluate checks the public key list and sorts a copy when necessary, leaving the stored order
 * alone.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool Earlier(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

float EvaluateSorted(const std::vector<Keyframe>& keys, float time) {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than `time`. The two returns above ensure it has a neighbour on
    // both sides; among keys at the same time, the last one starts the segment.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    if (!(span > 0) || std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, so they are scaled by span.
    // For Linear(0, 0, 2, 10) at time 1, this gives 0 + 1.25 + 5 - 1.25 = 5.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Two points at the same time would divide by zero, so they get flat tangents.
    const float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0;
    return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

float AnimationCurve::Evaluate(float time) const {
    if (std::is_sorted(keys.begin(), keys.end(), Earlier)) return EvaluateSorted(keys, time);
    // Hand-written scene data may list keys out of order.
    std::vector<Keyframe> sorted = keys;
    std::stable_sort(sorted.begin(), sorted.end(), Earlier);
    return EvaluateSorted(sorted, time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // The binary search relies on keys already being in time order. A key with an existing time
    // goes after its equals.
    const auto index = std::upper_bound(keys.begin(), keys.end(), key, Earlier) - keys.begin();
    keys.insert(keys.begin() + index, key);
    return static_cast<int>(index);
}

}  // namespace engine
