#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/Vector3.h"

namespace engine {

// Where a path query got to. A path that stops short of its target is never reported complete.
enum class NavMeshPathStatus {
    PathComplete = 0,
    PathPartial = 1,
    PathInvalid = 2,
};

// Stored on agents; agents do not steer around each other yet.
enum class ObstacleAvoidanceType {
    NoObstacleAvoidance = 0,
    LowQualityObstacleAvoidance = 1,
    MedQualityObstacleAvoidance = 2,
    GoodQualityObstacleAvoidance = 3,
    HighQualityObstacleAvoidance = 4,
};

enum class NavMeshObstacleShape {
    Capsule = 0,
    Box = 1,
};

// Result of a point or ray query on the navigation mesh. `hit` tells a found point from a miss; a
// miss leaves position and distance infinite. `mask` is the area bit at the point (0 when none).
struct NavMeshHit {
    Vector3 position = Vector3::PositiveInfinity();
    Vector3 normal = Vector3::Zero();
    float distance = std::numeric_limits<float>::infinity();
    int mask = 0;
    bool hit = false;
};

// Voxel and agent parameters of a build. Lengths in metres, the slope in degrees.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;
    float cellSize = 0.25f;
    float cellHeight = 0.2f;
    int tileSize = 64;            // cells along a tile's side
    float edgeMaxError = 1.3f;    // cells
    float edgeMaxLength = 12.0f;  // metres
    int maxObstacles = 1024;
};

}  // namespace engine
