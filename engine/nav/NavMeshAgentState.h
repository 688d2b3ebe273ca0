#pragma once

// Internal to engine/nav: what an agent keeps between frames.

#include <cstdint>
#include <limits>

#include <recastnavigation/DetourPathCorridor.h>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshWorld.h"

namespace engine {

struct NavMeshAgent::State {
    State() { corridor.init(NavMeshWorld::kMaxPathPolys); }

    dtPathCorridor corridor;
    dtQueryFilter filter;
    bool placed = false;
    uint64_t generation = 0;     // of the mesh the corridor belongs to
    uint64_t carveVersion = 0;   // carving last checked against
    uint64_t poseVersion = ~0ull;  // transform version last seen or written
    uint64_t placeTried = ~0ull;   // transform version of the last failed placement
    int filterMask = 0;

    Vector3 position;  // on the surface
    Vector3 velocity;
    Vector3 desiredVelocity;
    Vector3 steeringTarget;
    Vector3 destination;
    bool hasDestination = false;
    bool pathPending = false;
    bool hasPath = false;
    bool stopped = false;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    float remaining = std::numeric_limits<float>::infinity();
    float topologyTimer = 0;
};

}  // namespace engine
