#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMeshTypes.h"

namespace engine {

class NavModule;
class NavMeshWorld;

// A shape that cuts a hole in the navigation mesh while it is enabled and carving, so that paths go
// around it. Changes (moving, resizing, enabling) reach the mesh when the navigation module runs,
// after the frame's updates. The hole is grown by the agent radius the mesh was built for.
class NavMeshObstacle : public Behaviour {
public:
    NavMeshObstacleShape shape = NavMeshObstacleShape::Capsule;
    Vector3 center = Vector3::Zero();
    Vector3 size = Vector3::One();  // box
    float radius = 0.5f;            // capsule
    float height = 2.0f;            // capsule
    bool carving = false;
    // Moving obstacles stop carving until they have rested for carvingTimeToStationary seconds.
    bool carveOnlyStationary = true;
    // Metres an obstacle may move before its hole is cut again (or it counts as moving).
    float carvingMoveThreshold = 0.1f;
    float carvingTimeToStationary = 0.5f;

    // Whether a hole is cut (or queued) for this obstacle right now.
    bool IsCarving() const { return carved_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDrawGizmos() override;

private:
    friend class NavModule;

    // Top view of the carved shape: four outline points and the height range.
    struct Footprint {
        std::array<Vector3, 4> corners{};
        float minY = 0;
        float maxY = 0;
        bool valid = false;
    };

    void UpdateCarving(NavModule& module, NavMeshWorld& world, float dt);
    Footprint Measure() const;
    // `now` is Measure() as of this call.
    void Carve(NavMeshWorld& world, const Footprint& now);
    void Uncarve(NavMeshWorld* world);
    static float Difference(const Footprint& a, const Footprint& b);

    uint32_t obstacleRef_ = 0;
    uint64_t generation_ = 0;
    bool carved_ = false;
    Footprint carvedShape_;
    Footprint anchor_;
    float stillTime_ = 0;
    bool overflowReported_ = false;
};

}  // namespace engine
