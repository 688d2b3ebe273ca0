#pragma once

#include <utility>
#include <vector>

namespace engine {

// One key of a curve. Tangents are slopes (value per unit of time) into and out of the key; an
// infinite one holds the key's value until the next key.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A keyframed curve that scene data can hold as a tunable field (torque by speed and the like):
// cubic Hermite segments between keys, and the first or last value outside them.
class AnimationCurve {
  public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}
    // A straight line through two points, its tangents along it.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // 0 without keys. Keys need not be in time order.
    float Evaluate(float time) const;
    // Inserts by time and returns the key's index.
    int AddKey(const Keyframe& key);
    int Length() const { return static_cast<int>(keys.size()); }

    std::vector<Keyframe> keys;
};

}  // namespace engine
