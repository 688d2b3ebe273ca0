#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace DunorGame::InputSystem {

// A weighted moving average: the newest sample weighs 1, the one before weightCoef, then its
// square, and so on over numSamples samples. Until that many have arrived, the zero samples of
// construction (or the reset value) take part.
template <class V>
class WeightedFilter {
  public:
    WeightedFilter(int numSamples, float weightCoef)
        : samples_(static_cast<size_t>(std::max(1, numSamples))),
          weightCoef_(weightCoef),
          numSamples_(std::max(1, numSamples)) {}

    void AddSample(const V& sample) {
        std::rotate(samples_.rbegin(), samples_.rbegin() + 1, samples_.rend());
        samples_[0] = sample;
        V sum{};
        float weights = 0;
        float w = 1;
        for (const V& s : samples_) {
            sum = sum + s * w;
            weights += w;
            w *= weightCoef_;
        }
        value_ = weights > 0 ? sum / weights : samples_[0];
    }
    const V& GetValue() const { return value_; }
    const std::vector<V>& GetSamples() const { return samples_; }
    // Every stored sample becomes v; the value keeps its content until the next sample.
    void Reset(const V& v) { std::fill(samples_.begin(), samples_.end(), v); }

  private:
    V value_{};
    std::vector<V> samples_;
    float weightCoef_;
    int numSamples_;
};

class InputFilter : public WeightedFilter<engine::Vector2> {
  public:
    using WeightedFilter::WeightedFilter;
};

class PositionFilter : public WeightedFilter<engine::Vector3> {
  public:
    using WeightedFilter::WeightedFilter;
};

}  // namespace DunorGame::InputSystem
