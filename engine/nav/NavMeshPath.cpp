/*
 * Copies out, measures and resets a planned route; one with fewer than two corners has length
 * zero.
 */
#include "engine/nav/NavMeshPath.h"

#include <algorithm>

namespace engine {

int NavMeshPath::GetCornersNonAlloc(Vector3* out, int capacity) const {
    const int n = std::min(capacity, static_cast<int>(corners_.size()));
    for (int i = 0; i < n; ++i) out[i] = corners_[static_cast<size_t>(i)];
    // A negative capacity makes n negative: nothing is copied and the result is zero.
    return std::max(n, 0);
}

float NavMeshPath::Length() const {
    float sum = 0;
    for (size_t i = 1; i < corners_.size(); ++i) sum += Vector3::Distance(corners_[i - 1], corners_[i]);
    return sum;
}

void NavMeshPath::ClearCorners() {
    corners_.clear();
    polygons_.clear();
    meshGeneration_ = 0;
    status_ = NavMeshPathStatus::PathInvalid;
}

}  // namespace engine
