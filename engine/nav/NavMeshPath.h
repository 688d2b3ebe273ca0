#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/nav/NavMeshTypes.h"

namespace engine {

// A planned route: the corners to walk through and the polygons behind them, so that an agent can
// be given the path as it is. A path belongs to the mesh it was computed on; a rebuild voids it.
class NavMeshPath {
public:
    const std::vector<Vector3>& Corners() const { return corners_; }
    // Copies up to `capacity` corners; returns how many were written.
    int GetCornersNonAlloc(Vector3* out, int capacity) const;
    NavMeshPathStatus Status() const { return status_; }
    // Sum of the corner-to-corner distances.
    float Length() const;
    // Forgets everything; the status becomes PathInvalid.
    void ClearCorners();

private:
    friend class NavMeshWorld;
    friend class NavMeshAgent;
    std::vector<Vector3> corners_;
    std::vector<uint32_t> polygons_;
    uint64_t meshGeneration_ = 0;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

}  // namespace engine
