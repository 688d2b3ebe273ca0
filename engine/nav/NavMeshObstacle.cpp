/*
 * Cuts holes into the navigation mesh for boxes and cylinders and removes them when the shape
 * moves, stops carving or is disabled. UpdateCarving measures the shape's footprint, compares it
 * with the one last cut or with a resting anchor, and calls Uncarve and Carve as needed. An
 * obstacle reference belongs to one mesh generation: when that changes, the reference is
 * forgotten, not removed.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavModule.h"
#include "engine/nav/NavMeshWorld.h"

namespace engine {

namespace {

// Mirrored scales and negative sizes would otherwise give negative extents.
Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

void NavMeshObstacle::OnEnable() {
    carved_ = false;
    obstacleRef_ = 0;
    // An invalid anchor tells UpdateCarving that the obstacle has just been enabled and counts as
    // resting.
    anchor_ = Footprint{};
    stillTime_ = 0;
    if (NavModule* m = NavModule::Require()) m->Register(this);
}

void NavMeshObstacle::OnDisable() {
    NavModule* m = NavModule::Require();
    if (!m) return;
    // On a newer mesh the old reference means nothing and could name another obstacle.
    if (m->Generation() == generation_) Uncarve(m->CurrentWorld());
    carved_ = false;
    m->Unregister(this);
}

void NavMeshObstacle::OnDrawGizmos() {
    const Color color = carved_ ? Color::Red() : Color::Grey();
    const Footprint f = Measure();
    for (size_t i = 0; i < f.corners.size(); ++i) {
        const Vector3 a = f.corners[i], b = f.corners[(i + 1) % f.corners.size()];
        DebugDraw::Line({a.x, f.minY, a.z}, {b.x, f.minY, b.z}, color);
        DebugDraw::Line({a.x, f.maxY, a.z}, {b.x, f.maxY, b.z}, color);
    }
}

NavMeshObstacle::Footprint NavMeshObstacle::Measure() const {
    const Transform* t = GetTransform();
    Footprint f;
    f.valid = true;
    const Vector3 scale = Abs(t->LossyScale());
    if (shape == NavMeshObstacleShape::Box) {
        const Vector3 h = Vector3::Scale(Abs(size), scale) * 0.5f;
        const Vector3 c = t->TransformPoint(center);
        const Vector3 ax = t->Right() * h.x, ay = t->Up() * h.y, az = t->Forward() * h.z;
        // Listed in order around the outline, at the box's middle height, so that the gizmo can
        // join neighbours.
        f.corners = {c - ax - az, c - ax + az, c + ax + az, c + ax - az};
        // Adds up the vertical part of each half axis: an upright box gives h.y, one lying on its
        // side gives the half extent that now points up.
        const float dy = std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y);
        f.minY = c.y - dy;
        f.maxY = c.y + dy;
    } else {
        const float r = std::fabs(radius) * std::max(scale.x, scale.z);
        // The half height is never less than the radius: radius 1 with height 1 gives 1, not 0.5.
        const float hh = std::max(std::fabs(height) * scale.y * 0.5f, r);
        const Vector3 c = t->TransformPoint(center);
        // Four points on the circle, independent of rotation, so spinning about its own center
        // does not count as movement.
        f.corners = {c - Vector3{r, 0, 0}, c + Vector3{0, 0, r}, c + Vector3{r, 0, 0}, c - Vector3{0, 0, r}};
        f.minY = c.y - hh;
        f.maxY = c.y + hh;
    }
    return f;
}

float NavMeshObstacle::Difference(const Footprint& a, const Footprint& b) {
    // Infinity exceeds any finite threshold, so an unmeasured footprint counts as moved.
    if (!a.valid || !b.valid) return INFINITY;
    float d = std::max(std::fabs(a.minY - b.minY), std::fabs(a.maxY - b.maxY));
    // The farthest corner decides, so turning a box counts: a corner 2 from the center turned by
    // 0.1 radians moves about 0.2.
    for (size_t i = 0; i < a.corners.size(); ++i) d = std::max(d, Vector3::Distance(a.corners[i], b.corners[i]));
    return d;
}

void NavMeshObstacle::Carve(NavMeshWorld& world, const Footprint& now) {
    const NavMeshBuildSettings& s = world.Settings();
    const Transform* t = GetTransform();
    const Vector3 scale = Abs(t->LossyScale());
    const Vector3 c = t->TransformPoint(center);
    // Grown by the agent radius, and reaching down a step so that a shape resting just above the
    // ground still cuts it.
    const float drop = s.agentClimb + s.cellHeight;
    uint32_t ref = 0;
    if (shape == NavMeshObstacleShape::Box) {
        const Vector3 h = Vector3::Scale(Abs(size), scale) * 0.5f;
        const Vector3 up = t->Up();
        // Up to about 2.6 degrees of tilt passes as upright and keeps the tighter, turned box.
        if (up.y > 0.999f) {
            // The cache turns the box's +x to (cos a, 0, -sin a), the same sense as our yaw.
            const Vector3 right = t->Right();
            const float yaw = std::atan2(-right.z, right.x);
            // Half the drop goes into the height and half lowers the center, so the top stays put
            // and only the bottom sinks.
            const Vector3 half{h.x + s.agentRadius, h.y + drop * 0.5f, h.z + s.agentRadius};
            ref = world.AddBox(c - Vector3{0, drop * 0.5f, 0}, half, yaw);
        } else {
            Vector3 lo{INFINITY, now.minY - drop, INFINITY}, hi{-INFINITY, now.maxY, -INFINITY};
            // A tilted box: its top-view outline's bounds, plus the corners below and above.
            const Vector3 ay = up * h.y;
            for (const Vector3& p : now.corners)
                for (const Vector3& q : {p + ay, p - ay}) {
                    lo.x = std::min(lo.x, q.x), lo.z = std::min(lo.z, q.z);
                    hi.x = std::max(hi.x, q.x), hi.z = std::max(hi.z, q.z);
                }
            ref = world.AddAabb(lo - Vector3{s.agentRadius, 0, s.agentRadius}, hi + Vector3{s.agentRadius, 0, s.agentRadius});
        }
    } else {
        const float r = std::fabs(radius) * std::max(scale.x, scale.z);
        const float hh = std::max(std::fabs(height) * scale.y * 0.5f, r);
        // Placed by its base: with hh 1 and drop 0.6 it starts 1.6 below the center and is 2.6
        // high, ending 1 above it.
        ref = world.AddCylinder(c - Vector3{0, hh + drop, 0}, r + s.agentRadius, hh * 2 + drop);
    }
    if (!ref && !overflowReported_) {
        overflowReported_ = true;
        Log::Warning("navigation obstacle of \"" + GetName() + "\" finds no room left in the mesh's obstacle cache", this);
    }
    obstacleRef_ = ref;
    // Set even when the cache refused, so that the attempt is not repeated each frame; Uncarve
    // then has no reference to remove.
    carved_ = true;
    carvedShape_ = now;
}

void NavMeshObstacle::Uncarve(NavMeshWorld* world) {
    if (world && obstacleRef_) world->RemoveObstacle(obstacleRef_);
    obstacleRef_ = 0;
    carved_ = false;
}

void NavMeshObstacle::UpdateCarving(NavModule& module, NavMeshWorld& world, float dt) {
    if (module.Generation() != generation_) {
        // A new mesh: the old hole went with the old one.
        generation_ = module.Generation();
        obstacleRef_ = 0;
        carved_ = false;
    }
    if (!carving || !IsActiveAndEnabled()) {
        if (carved_) Uncarve(&world);
        return;
    }
    const Footprint now = Measure();
    if (!carveOnlyStationary) {
        anchor_ = now;
        // Measured from the last cut, not the last frame, so slow creeping adds up and in the end
        // cuts anew.
        if (!carved_ || Difference(now, carvedShape_) > carvingMoveThreshold) {
            Uncarve(&world);
            Carve(world, now);
        }
        return;
    }
    if (!anchor_.valid) {
        // Enabled at rest: cut at once.
        anchor_ = now;
        stillTime_ = carvingTimeToStationary;
    } else if (Difference(now, anchor_) > carvingMoveThreshold) {
        anchor_ = now;
        stillTime_ = 0;
        if (carved_) Uncarve(&world);
        return;
    } else {
        stillTime_ += dt;
    }
    if (!carved_ && stillTime_ >= carvingTimeToStationary) Carve(world, now);
}

}  // namespace engine
