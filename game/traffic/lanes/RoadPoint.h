#pragma once

#include <limits>
#include <vector>

#include "engine/core/Vector3.h"

namespace DunorGame::Traffic {

struct RoadPoint;

// One directed link of the lane graph; the point it leads to is shared by every link to it and owned
// by the graph.
struct RoadLink {
    RoadPoint* Link = nullptr;
    // The divider between the two directions' lanes on this link, metres.
    float SpacerLineWidth = 0;
};

// One point of the lane graph.
struct RoadPoint {
    engine::Vector3 Point;
    std::vector<RoadLink> RoadLinks;
    // Lanes in each direction of travel.
    int LineCount = 0;
    float SpeedLimit = std::numeric_limits<float>::max();
};

}  // namespace DunorGame::Traffic
