/*
 * Keeps an agent standing on the navigation mesh and turns movement requests into state that the
 * per-frame step consumes. Setting a destination or path, sliding and path queries first go
 * through EnsurePlaced, which refreshes the filter and finds a polygon to stand on, then through
 * SyncFromTransform, which picks up moves made on the transform from outside. SetDestination only
 * records a request for Plan, while SetPath fills the corridor directly. They share one State, in
 * which the position and the corridor's first polygon must agree, so whatever places the agent
 * sets both.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgentState.h"
#include "engine/nav/NavModule.h"

namespace engine {

namespace {

// Ignores height, so that a point above or below the surface does not count as out of reach.
float DistanceXZ(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<State>()) {}

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() {
    // A re-enabled agent starts over: no path, not stopped, placed where its transform is.
    Clear();
    State& s = *state_;
    s.placed = false;
    s.generation = 0;
    // ~0ull means that no placement has failed yet, so the next EnsurePlaced searches at once and
    // may log its warning.
    s.placeTried = ~0ull;
    s.stopped = false;
    s.velocity = Vector3::Zero();
    NavModule* m = NavModule::Require();
    if (!m) return;
    m->Register(this);
    // Without a mesh yet, placing waits for first use: a scene being loaded may not be complete.
    if (m->CurrentWorld()) EnsurePlaced();
}

void NavMeshAgent::OnDisable() {
    Clear();
    state_->placed = false;
    state_->velocity = Vector3::Zero();
    if (NavModule* m = NavModule::Require()) m->Unregister(this);
}

// Drops the path and the request but neither the velocity nor the stopped flag: Steer then brakes
// the agent at its acceleration. From 3.5 at 8 per second squared that takes about 0.44 s.
void NavMeshAgent::Clear() const {
    State& s = *state_;
    s.hasPath = false;
    s.pathPending = false;
    s.hasDestination = false;
    s.status = NavMeshPathStatus::PathInvalid;
    s.desiredVelocity = Vector3::Zero();
    s.steeringTarget = s.position;
    s.remaining = std::numeric_limits<float>::infinity();
    // Shrinks the corridor to the polygon underfoot. Without a placement it may hold no polygon,
    // or those of a mesh that is gone, so it is left alone.
    if (s.placed) s.corridor.reset(s.corridor.getFirstPoly(), Raw(s.position));
}

// Logs on each failed call, naming the operation, whereas EnsurePlaced warns only at the first
// failed search.
NavMeshWorld* NavMeshAgent::Require(const char* operation) const {
    if (NavMeshWorld* world = EnsurePlaced()) return world;
    Log::Error(std::string(operation) + " needs an active agent placed on a navigation mesh", this);
    return nullptr;
}

// Even a plain query that comes through here can place the agent and move its transform. The state
// sits behind a pointer, which is what lets const methods change it.
NavMeshWorld* NavMeshAgent::EnsurePlaced() const {
    if (!IsActiveAndEnabled()) return nullptr;
    NavModule* m = NavModule::Require();
    NavMeshWorld* world = m ? m->World() : nullptr;
    State& s = *state_;
    if (!world) {
        s.placed = false;
        return nullptr;
    }
    if (s.generation != m->Generation()) {
        // A new mesh: the corridor's polygons are gone; plan again towards the same target.
        const bool replan = s.hasPath || s.pathPending;
        s.placed = false;
        s.hasPath = false;
        s.generation = m->Generation();
        // Taken together with the generation, so that Validate does not check for carving that was
        // already in the mesh when the agent was placed.
        s.carveVersion = m->CarveVersion();
        s.placeTried = ~0ull;
        s.pathPending = replan && s.hasDestination;
    }
    // Refilled before the early return below, because areaMask is a public field that can change
    // while the agent stays placed.
    m->FillFilter(s.filter, areaMask);
    s.filterMask = areaMask;
    if (s.placed) return world;

    Transform* t = GetTransform();
    // A search that failed is not repeated until the transform changes, which keeps an agent off
    // the mesh cheap per frame.
    if (t->Version() == s.placeTried) return nullptr;
    const Vector3 base = t->Position() - Vector3::Up() * baseOffset;
    Vector3 nearest;
    const dtPolyRef ref = world->FindNearest(base, NavMeshWorld::kQueryExtents, s.filter, nearest);
    if (!ref) {
        if (s.placeTried == ~0ull)
            Log::Warning("navigation agent of \"" + GetName() + "\" is not close enough to the navigation mesh", this);
        s.placeTried = t->Version();
        return nullptr;
    }
    s.placeTried = ~0ull;
    s.corridor.reset(ref, Raw(nearest));
    s.position = nearest;
    s.steeringTarget = nearest;
    s.placed = true;
    // Snaps the transform to the surface and notes its version, or the next sync would take this
    // write for an outside move.
    WriteTransform();
    return world;
}

void NavMeshAgent::WriteTransform() const {
    Transform* t = GetTransform();
    if (updatePosition) t->SetPosition(state_->position + Vector3::Up() * baseOffset);
    // Noted even when nothing is written. After a Warp with updatePosition off, the transform left
    // behind must not pull the agent back at the next sync.
    state_->poseVersion = t->Version();
}

void NavMeshAgent::MoveTo(NavMeshWorld& world, const Vector3& surfacePoint, bool jump) const {
    State& s = *state_;
    s.corridor.movePosition(Raw(surfacePoint), world.Query(), &s.filter);
    // The corridor's answer is used, not the requested point, which may lie off the mesh. With
    // radius 0.5, a jump that ends 0.4 short is accepted and one 0.6 short is placed anew; if that
    // search finds nothing, the slide's result stands.
    Vector3 reached = FromRaw(s.corridor.getPos());
    // The corridor only slides a short way; a jump needs a fresh placement and a new plan.
    if (jump && DistanceXZ(reached, surfacePoint) > std::max(radius, 0.25f)) {
        Vector3 nearest;
        if (const dtPolyRef ref = world.FindNearest(surfacePoint, NavMeshWorld::kQueryExtents, s.filter, nearest)) {
            s.corridor.reset(ref, Raw(nearest));
            reached = nearest;
            if (s.hasPath || s.pathPending) {
                if (!s.pathPending && !s.hasDestination) s.destination = FromRaw(s.corridor.getTarget());
                s.hasDestination = true;
                s.pathPending = true;
                s.hasPath = false;
            }
        }
    }
    s.position = reached;
}

void NavMeshAgent::SyncFromTransform(NavMeshWorld& world) const {
    State& s = *state_;
    Transform* t = GetTransform();
    if (t->Version() == s.poseVersion) return;
    s.poseVersion = t->Version();
    const Vector3 wanted = t->Position() - Vector3::Up() * baseOffset;
    // A new version need not mean a new place: rounding from adding and subtracting baseOffset
    // would otherwise start a slide.
    if (DistanceXZ(wanted, s.position) < 1e-4f && std::fabs(wanted.y - s.position.y) < 1e-3f) return;
    MoveTo(world, wanted, true);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    NavMeshWorld* world = Require("SetDestination");
    if (!world) return false;
    State& s = *state_;
    SyncFromTransform(*world);
    Vector3 end;
    // Only tests that there is a surface. On failure the current path and destination stay as they
    // were.
    if (!world->FindNearest(target, NavMeshWorld::kQueryExtents, s.filter, end)) return false;
    // The raw target is stored, not the point found, since Plan looks it up again on the mesh as
    // it is by then. Until then the old path is still followed.
    s.destination = target;
    s.hasDestination = true;
    s.pathPending = true;
    return true;
}

// On a partial path this is where the corridor ends, which can differ from the point that was
// asked for.
Vector3 NavMeshAgent::Destination() const {
    const State& s = *state_;
    if (s.hasPath && !s.pathPending) return FromRaw(s.corridor.getTarget());
    return s.hasDestination ? s.destination : s.position;
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) {
    // Cleared before the checks, so that a failed call does not leave an earlier path's corners
    // with the caller.
    path.ClearCorners();
    NavMeshWorld* world = Require("CalculatePath");
    if (!world) return false;
    SyncFromTransform(*world);
    const State& s = *state_;
    return world->PlanPathFrom(s.corridor.getFirstPoly(), s.position, target, s.filter, s.generation, path);
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    NavMeshWorld* world = Require("SetPath");
    if (!world) return false;
    SyncFromTransform(*world);
    State& s = *state_;
    if (path.status_ == NavMeshPathStatus::PathInvalid || path.polygons_.empty() || path.corners_.empty() ||
        path.meshGeneration_ != s.generation) {
        ResetPath();
        return false;
    }
    std::vector<dtPolyRef> polys(path.polygons_.begin(), path.polygons_.end());
    // Carving can remove polygons within one mesh generation, so the generation test alone is not
    // enough. The filter also turns down areas the agent may not enter.
    for (dtPolyRef p : polys)
        if (!world->Query()->isValidPolyRef(p, &s.filter)) {
            ResetPath();
            return false;
        }
    NavMeshPathStatus status = path.status_;
    const dtPolyRef here = s.corridor.getFirstPoly();
    if (auto it = std::find(polys.begin(), polys.end(), here); it != polys.end()) {
        // Cuts off what lies behind the agent: standing in C on the path A B C D leaves C D.
        polys.erase(polys.begin(), it);
    } else {
        // The agent stands off the path's polygons: join it up from here.
        std::vector<dtPolyRef> lead;
        Vector3 reached;
        if (world->PlanPolygons(here, s.position, polys.front(), path.corners_.front(), s.filter, lead, reached) !=
            NavMeshPathStatus::PathComplete) {
            ResetPath();
            return false;
        }
        // A complete lead ends in the path's first polygon, which must not appear twice: H X A
        // joined to A B C becomes H X A B C.
        lead.pop_back();
        polys.insert(polys.begin(), lead.begin(), lead.end());
        if (polys.size() > NavMeshWorld::kMaxPathPolys) {
            polys.resize(NavMeshWorld::kMaxPathPolys);
            status = NavMeshPathStatus::PathPartial;
        }
    }
    // setCorridor replaces the polygons and the target but keeps the corridor's position, which is
    // why the list has to begin with the polygon the agent stands in.
    s.corridor.setCorridor(Raw(path.corners_.back()), polys.data(), static_cast<int>(polys.size()));
    s.hasPath = true;
    s.pathPending = false;
    s.status = status;
    s.destination = path.corners_.back();
    s.hasDestination = true;
    return true;
}

// Corners are worked out from the present position, so the result gets shorter as the agent walks.
// It does not go through EnsurePlaced, so reading the path never places the agent.
NavMeshPath NavMeshAgent::Path() const {
    NavMeshPath p;
    const State& s = *state_;
    NavModule* m = NavModule::Require();
    NavMeshWorld* world = m ? m->CurrentWorld() : nullptr;
    if (!world || !s.placed || !s.hasPath) return p;
    const dtPathCorridor& c = s.corridor;
    if (!world->Corners(s.position, FromRaw(c.getTarget()), c.getPath(), c.getPathCount(), p.corners_)) return p;
    p.polygons_.assign(c.getPath(), c.getPath() + c.getPathCount());
    p.status_ = s.status;
    p.meshGeneration_ = s.generation;
    return p;
}

bool NavMeshAgent::HasPath() const { return state_->hasPath; }
bool NavMeshAgent::PathPending() const { return state_->pathPending; }
NavMeshPathStatus NavMeshAgent::PathStatus() const { return state_->status; }

// Gives the length measured by the last Steer. While a plan is pending that length belongs to the
// old path, and a caller testing for arrival could mistake its zero for the new one's.
float NavMeshAgent::RemainingDistance() const {
    const State& s = *state_;
    return s.hasPath && !s.pathPending ? s.remaining : std::numeric_limits<float>::infinity();
}

Vector3 NavMeshAgent::SteeringTarget() const {
    const State& s = *state_;
    return s.hasPath ? s.steeringTarget : s.position;
}

Vector3 NavMeshAgent::NextPosition() const {
    if (!state_->placed) return GetTransform()->Position();
    return state_->position + Vector3::Up() * baseOffset;
}

void NavMeshAgent::SetNextPosition(const Vector3& position) {
    NavMeshWorld* world = EnsurePlaced();
    if (!world) return;
    // Takes in an outside move first; otherwise WriteTransform would overwrite it unseen.
    SyncFromTransform(*world);
    MoveTo(*world, position - Vector3::Up() * baseOffset, false);
    WriteTransform();
}

void NavMeshAgent::Move(const Vector3& offset) {
    NavMeshWorld* world = EnsurePlaced();
    if (!world) return;
    SyncFromTransform(*world);
    // The offset adds to an outside move: a transform shifted by 1 and then Move by 0.5 ends 1.5
    // further on open floor.
    MoveTo(*world, state_->position + offset, false);
    WriteTransform();
}

Vector3 NavMeshAgent::DesiredVelocity() const { return state_->desiredVelocity; }
Vector3 NavMeshAgent::Velocity() const { return state_->velocity; }
// Steer starts from this value in the next step and bends it towards the desired velocity.
void NavMeshAgent::SetVelocity(const Vector3& velocity) { state_->velocity = velocity; }
bool NavMeshAgent::IsOnNavMesh() const { return EnsurePlaced() != nullptr; }
bool NavMeshAgent::IsStopped() const { return state_->stopped; }
// The path is kept; Steer only wants zero velocity while this is set, so clearing it resumes the
// walk.
void NavMeshAgent::SetIsStopped(bool stopped) { state_->stopped = stopped; }

// Places the agent itself because EnsurePlaced searches around the transform, not around the given
// point. The point is taken as a surface point, without subtracting baseOffset.
bool NavMeshAgent::Warp(const Vector3& position) {
    if (!IsActiveAndEnabled()) return false;
    NavModule* m = NavModule::Require();
    NavMeshWorld* world = m ? m->World() : nullptr;
    if (!world) return false;
    State& s = *state_;
    m->FillFilter(s.filter, areaMask);
    s.filterMask = areaMask;
    Vector3 nearest;
    const dtPolyRef ref = world->FindNearest(position, NavMeshWorld::kQueryExtents, s.filter, nearest);
    if (!ref) return false;
    // Without this, EnsurePlaced would take the mesh for a new one and discard the placement.
    s.generation = m->Generation();
    s.carveVersion = m->CarveVersion();
    s.placed = true;
    s.placeTried = ~0ull;
    s.corridor.reset(ref, Raw(nearest));
    s.position = nearest;
    s.velocity = Vector3::Zero();
    // Comes after placed and position are set, since Clear resets the corridor and the steering
    // target to that position.
    Clear();
    WriteTransform();
    return true;
}

void NavMeshAgent::ResetPath() { Clear(); }

void NavMeshAgent::OnDrawGizmos() {
    const NavMeshPath path = Path();
    const std::vector<Vector3>& c = path.Corners();
    const Color color = path.Status() == NavMeshPathStatus::PathComplete ? Color::Cyan() : Color::Yellow();
    for (size_t i = 1; i < c.size(); ++i) DebugDraw::Line(c[i - 1], c[i], color);
    if (state_->placed) DebugDraw::WireSphere(state_->position, radius, Color::Green());
}

}  // namespace engine
