// The agent's frame: follow outside moves, react to carving, plan what was asked, then steer.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshAgentState.h"
#include "engine/nav/NavModule.h"

namespace engine {

namespace {

// A path with more corners than this in view has an unknown length, so its remaining distance
// stays infinite until the agent gets nearer.
constexpr int kMaxCorners = 32;
// Corners closer than this are behind the agent: the corridor drops them too.
constexpr float kArriveDistance = 0.01f;
// Seconds between searches for a shorter polygon route, which cost too much to run each frame.
constexpr float kTopologyInterval = 0.5f;

}  // namespace

// The order matters: Validate can take the placement away, hence the second test, and can ask for
// a new plan, which Plan then delivers in the same step.
void NavMeshAgent::Step(float dt) {
    State& s = *state_;
    // Read before EnsurePlaced, which copies areaMask into filterMask and would make the two
    // equal.
    const bool filterChanged = s.filterMask != areaMask;
    NavMeshWorld* world = EnsurePlaced();
    if (!world) {
        s.desiredVelocity = Vector3::Zero();
        s.velocity = Vector3::Zero();
        return;
    }
    SyncFromTransform(*world);
    Validate(*world, filterChanged);
    if (!s.placed) return;
    if (s.pathPending) Plan(*world);
    Steer(*world, dt);
}

// Checks the corridor against the mesh only when the carving or the filter changed, as walking its
// polygons each frame would be wasted work.
void NavMeshAgent::Validate(NavMeshWorld& world, bool filterChanged) const {
    State& s = *state_;
    NavModule* m = NavModule::Require();
    if (!m || (s.carveVersion == m->CarveVersion() && !filterChanged)) return;
    s.carveVersion = m->CarveVersion();
    dtNavMeshQuery* q = world.Query();
    const dtPolyRef first = s.corridor.getFirstPoly();
    if (!q->isValidPolyRef(first, &s.filter)) {
        // The ground under the agent was cut away or rebuilt: stand on what is nearest.
        Vector3 nearest;
        const dtPolyRef ref = world.FindNearest(s.position, NavMeshWorld::kQueryExtents, s.filter, nearest);
        if (!ref) {
            s.placed = false;
            s.hasPath = false;
            // The request outlives the placement: once EnsurePlaced finds ground again, Step plans
            // towards the same target.
            s.pathPending = s.hasDestination;
            return;
        }
        s.corridor.reset(ref, Raw(nearest));
        s.position = nearest;
        if (s.hasPath) {
            s.hasPath = false;
            s.pathPending = s.hasDestination;
        }
        return;
    }
    if (s.hasPath && !s.corridor.isValid(s.corridor.getPathCount(), q, &s.filter)) {
        if (autoRepath) {
            // hasPath stays set, because Plan replaces the corridor later in this same step.
            s.pathPending = true;
        } else {
            // Keeps the leading polygons that are still valid and pulls the target back to the
            // last of them. The first was tested above, so at least one remains.
            s.corridor.trimInvalidPath(first, Raw(s.position), q, &s.filter);
            s.status = NavMeshPathStatus::PathPartial;
        }
    }
}

void NavMeshAgent::Plan(NavMeshWorld& world) const {
    State& s = *state_;
    // Cleared before planning, so that an unreachable target is not planned again in each step;
    // the failure shows in the status instead.
    s.pathPending = false;
    Vector3 end;
    std::vector<dtPolyRef> polys;
    Vector3 reached;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    if (const dtPolyRef endRef = world.FindNearest(s.destination, NavMeshWorld::kQueryExtents, s.filter, end))
        status = world.PlanPolygons(s.corridor.getFirstPoly(), s.position, endRef, end, s.filter, polys, reached);
    s.status = status;
    s.topologyTimer = 0;
    if (status == NavMeshPathStatus::PathInvalid) {
        s.hasPath = false;
        // Leaves the agent on its own polygon. The stored destination is kept, so Destination
        // still reports what was asked for.
        s.corridor.reset(s.corridor.getFirstPoly(), Raw(s.position));
        return;
    }
    // Ends at the point the plan reached, not at the requested one, so a partial path has an end
    // the agent can arrive at.
    s.corridor.setCorridor(Raw(reached), polys.data(), static_cast<int>(polys.size()));
    s.hasPath = true;
}

// Looks along the path twice: before moving, to choose the velocity, and after, so that
// RemainingDistance and SteeringTarget describe the new position.
void NavMeshAgent::Steer(NavMeshWorld& world, float dt) {
    State& s = *state_;
    dtNavMeshQuery* q = world.Query();
    float verts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int n = 0;
    // The corners in view from where the agent is, and from them the steering target and what
    // remains of the path.
    auto look = [&] {
        n = s.hasPath ? s.corridor.findCorners(verts, flags, refs, kMaxCorners, q, &s.filter) : 0;
        if (!s.hasPath) {
            s.remaining = std::numeric_limits<float>::infinity();
            s.steeringTarget = s.position;
        } else if (n == 0) {
            // With the near corners dropped and none left, the straight line to the target is what
            // remains.
            s.steeringTarget = FromRaw(s.corridor.getTarget());
            s.remaining = Vector3::Distance(s.position, s.steeringTarget);
        } else {
            // Corners 3 and then 4 apart give 7 if the last one is the path's end.
            float sum = 0;
            Vector3 prev = s.position;
            for (int i = 0; i < n; ++i) {
                const Vector3 c = FromRaw(&verts[i * 3]);
                sum += Vector3::Distance(prev, c);
                prev = c;
            }
            // Beyond the corners in view the length is unknown.
            s.remaining = (flags[n - 1] & DT_STRAIGHTPATH_END) ? sum : std::numeric_limits<float>::infinity();
            s.steeringTarget = FromRaw(verts);
        }
    };
    if (s.hasPath) {
        s.topologyTimer += dt;
        if (s.topologyTimer >= kTopologyInterval) {
            s.topologyTimer = 0;
            s.corridor.optimizePathTopology(q, &s.filter);
        }
        n = s.corridor.findCorners(verts, flags, refs, kMaxCorners, q, &s.filter);
        // Aims at the second corner when there is one, to straighten the corridor past the first:
        // n = 3 picks index 1, n = 1 picks index 0. With radius 0.5 it looks at most 15 units
        // ahead.
        if (n > 0) s.corridor.optimizePathVisibility(&verts[std::min(1, n - 1) * 3], radius * 30.0f, q, &s.filter);
    }
    look();

    // With a stopping distance of 0 the limit is 0.01, since an exact zero might never be met. An
    // infinite remaining distance never counts as arrived.
    const bool arrived = s.hasPath && s.remaining <= std::max(stoppingDistance, kArriveDistance);
    Vector3 desired = Vector3::Zero();
    if (s.hasPath && !s.stopped && !arrived && n > 0) {
        Vector3 dir = s.steeringTarget - s.position;
        // Speed is measured over the ground; the corridor supplies the height on slopes.
        dir.y = 0;
        const float len = dir.Magnitude();
        if (len > 1e-5f) {
            // The braking limit is sqrt(2 * acceleration * distance): at 8 with 0.25 left it is 2,
            // and a speed of 3.5 starts to drop about 0.77 before the end. The floor of 0.01 keeps
            // a zero or negative acceleration from spoiling the root.
            float v = speed;
            // Slow down so as to stop where the stopping distance begins.
            if (autoBraking && std::isfinite(s.remaining))
                v = std::min(v, std::sqrt(2.0f * std::max(acceleration, 0.01f) *
                                          std::max(0.0f, s.remaining - stoppingDistance)));
            desired = dir * (v / len);
        }
    }
    s.desiredVelocity = desired;
    if (arrived && autoBraking)
        s.velocity = Vector3::Zero();
    else
        s.velocity = Vector3::MoveTowards(s.velocity, desired, acceleration * dt);

    Vector3 step = s.velocity * dt;
    // On the last stretch a long frame must not carry the agent past the end: a step of 0.07 with
    // 0.05 remaining is scaled by 5/7.
    if (n == 1 && (flags[0] & DT_STRAIGHTPATH_END) && std::isfinite(s.remaining)) {
        const float len = step.Magnitude();
        if (len > s.remaining) step = step * (s.remaining / len);
    }
    if (step.SqrMagnitude() > 1e-12f) {
        const Vector3 before = s.position;
        s.corridor.movePosition(Raw(before + step), q, &s.filter);
        // Read back from the corridor, which may have stopped or bent the step at an edge;
        // otherwise the two positions would drift apart.
        s.position = FromRaw(s.corridor.getPos());
        if (dt > 0) {
            // Walls and the path's end take away what could not be walked.
            Vector3 moved = (s.position - before) / dt;
            moved.y = 0;
            Vector3 flat = s.velocity;
            flat.y = 0;
            // Only a loss is taken over: at velocity 3, a wall that lets 0.02 through in 0.02 s
            // leaves 1. Height is left out on both sides, so climbing does not count as speed.
            if (moved.SqrMagnitude() < flat.SqrMagnitude()) s.velocity = moved;
        }
    }

    look();

    if (updateRotation) {
        Vector3 flat = s.velocity;
        flat.y = 0;
        // Below a speed of 0.01 the direction is mostly noise and would make the agent twitch.
        if (flat.SqrMagnitude() > 1e-4f) {
            Transform* t = GetTransform();
            t->SetRotation(Quaternion::RotateTowards(t->Rotation(), Quaternion::LookRotation(flat), angularSpeed * dt));
        }
    }
    // Comes after the rotation, so that the version noted covers both writes.
    WriteTransform();
}

// Walks the straightened path segment by segment. The area-crossing option adds a point wherever
// the area changes, so each segment lies in one area and a single mask test covers it.
bool NavMeshAgent::SamplePathPosition(int mask, float maxDistance, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    NavMeshWorld* world = EnsurePlaced();
    if (!world) return false;
    const State& s = *state_;
    const int count = s.hasPath ? s.corridor.getPathCount() : 0;
    std::vector<float> verts;
    std::vector<dtPolyRef> refs;
    int n = 0;
    if (count > 0) {
        // Counted in points, with three floats each: a corridor of 4 polygons gives 14 points and
        // 42 floats.
        const int capacity = count * 3 + 2;
        verts.resize(static_cast<size_t>(capacity) * 3);
        refs.resize(static_cast<size_t>(capacity));
        if (dtStatusFailed(world->Query()->findStraightPath(Raw(s.position), s.corridor.getTarget(), s.corridor.getPath(),
                                                            count, verts.data(), nullptr, refs.data(), &n, capacity,
                                                            DT_STRAIGHTPATH_AREA_CROSSINGS)))
            n = 0;
    }
    // Without a path to walk, the agent's own place counts as the end, whatever the mask.
    if (n < 2) {
        hit.position = s.position;
        hit.distance = 0;
        hit.mask = world->AreaMaskOf(s.corridor.getFirstPoly());
        hit.hit = true;
        return true;
    }
    float walked = 0;
    for (int i = 0; i + 1 < n; ++i) {
        // Segment i runs inside the polygon entered at corner i.
        const Vector3 a = FromRaw(&verts[static_cast<size_t>(i) * 3]);
        const Vector3 b = FromRaw(&verts[static_cast<size_t>(i + 1) * 3]);
        const int areaMaskHere = world->AreaMaskOf(refs[static_cast<size_t>(i)]);
        hit.mask = areaMaskHere;
        // Tested before the segment is walked, so the hit lies on the border. An agent already
        // standing in an excluded area gets its own position and distance 0.
        if (!(mask & areaMaskHere)) {
            hit.position = a;
            hit.distance = walked;
            hit.hit = true;
            return true;
        }
        const float len = Vector3::Distance(a, b);
        if (walked + len >= maxDistance) {
            // With segments of 3 and 4 and maxDistance 5, the second is entered at 3 and cut at (5
            // - 3) / 4 = 0.5. A segment of no length would divide by zero, hence the test.
            hit.position = Vector3::Lerp(a, b, len > 0 ? (maxDistance - walked) / len : 0.0f);
            hit.distance = maxDistance;
            return false;
        }
        walked += len;
    }
    hit.position = FromRaw(&verts[static_cast<size_t>(n - 1) * 3]);
    hit.distance = walked;
    hit.hit = true;
    return true;
}

}  // namespace engine
