#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshWorld;

// Plans paths on the navigation mesh and walks along them after the frame's updates, with
// acceleration, braking and a turn rate.
//
// The agent keeps its own position on the surface (NextPosition). With updatePosition it drives the
// transform from it; without, it never moves the transform and only steers (steering target,
// desired velocity), so that a body or an animator can do the moving. Either way, moving the
// transform from outside moves the agent to it along the surface, keeping its path.
//
// SetDestination plans when the navigation module next runs (PathPending until then); CalculatePath
// and SetPath act at once. Positions are surface points, except NextPosition (get and set), which is
// where the transform goes: the surface point raised by baseOffset.
class NavMeshAgent : public Behaviour {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;
    bool autoBraking = true;
    bool autoRepath = true;
    bool autoTraverseOffMeshLink = true;
    bool updatePosition = true;
    bool updateRotation = true;
    int areaMask = NavMesh::kAllAreas;
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
    int avoidancePriority = 50;

    // False (and an error logged when the agent is not placed) when there is no surface near target.
    bool SetDestination(const Vector3& target);
    // The end of the current path once planned, else the requested target.
    Vector3 Destination() const;
    // Takes a path computed earlier; false (and the path cleared) when it no longer fits the mesh.
    bool SetPath(const NavMeshPath& path);
    // From the agent's position, without changing its path.
    bool CalculatePath(const Vector3& target, NavMeshPath& path);
    NavMeshPath Path() const;
    bool HasPath() const;
    bool PathPending() const;
    NavMeshPathStatus PathStatus() const;
    // Along the path; infinite while pending, without a path, or when the end is out of sight.
    float RemainingDistance() const;
    // The next corner of the path; the agent's own position without one.
    Vector3 SteeringTarget() const;
    Vector3 NextPosition() const;
    void SetNextPosition(const Vector3& position);
    Vector3 DesiredVelocity() const;
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    bool IsOnNavMesh() const;
    bool IsStopped() const;
    void SetIsStopped(bool stopped);
    // Places the agent at the surface point nearest to position and drops its path.
    bool Warp(const Vector3& position);
    void ResetPath();
    // Moves by offset along the surface, as far as walls allow.
    void Move(const Vector3& offset);
    bool IsOnOffMeshLink() const { return false; }
    // Follows the path up to maxDistance. True when it ended earlier (path end, or an area outside
    // the mask); hit is the point reached and its area.
    bool SamplePathPosition(int mask, float maxDistance, NavMeshHit& hit) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDrawGizmos() override;

private:
    friend class NavModule;
    struct State;

    void Step(float dt);
    // Places the agent on the current mesh when it is not; null when it cannot be.
    NavMeshWorld* EnsurePlaced() const;
    void SyncFromTransform(NavMeshWorld& world) const;
    // Slides towards the point; with `jump`, a point the slide cannot reach is stood on directly.
    void MoveTo(NavMeshWorld& world, const Vector3& surfacePoint, bool jump) const;
    void Validate(NavMeshWorld& world, bool filterChanged) const;
    void Plan(NavMeshWorld& world) const;
    void Steer(NavMeshWorld& world, float dt);
    void WriteTransform() const;
    void Clear() const;
    // The mesh, with the agent placed on it; null (and an error logged) when it cannot be.
    NavMeshWorld* Require(const char* operation) const;

    std::unique_ptr<State> state_;
};

}  // namespace engine
