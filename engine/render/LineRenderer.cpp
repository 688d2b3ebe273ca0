/*
 * Holds the points, width and colour of line strips and computes the bounds around them. A line's
 * points are set by its user and pass through WorldPoint, which applies the transform when they
 * are local. A trail records its own world positions: Sample, given a steadily advancing clock,
 * expires old points, adds new ones and may destroy the object.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/detail/Registry.h"

namespace engine {

// A negative count is treated as zero.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(0, count)), Vector3::Zero()); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("LineRenderer.SetPosition: index " + std::to_string(index) + " is out of bounds (" +
                       std::to_string(PositionCount()) + " points)",
                   this);
        return;
    }
    positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return Vector3::Zero();
    return positions[static_cast<size_t>(index)];
}

float LineRenderer::WidthAt(float t) const { return Mathf::Lerp(startWidth, endWidth, t) * widthMultiplier; }

Color LineRenderer::ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

// An index out of range yields the zero vector, which in local space becomes the transform's own
// position.
Vector3 LineRenderer::WorldPoint(int index) const {
    const Vector3 p = GetPosition(index);
    const Transform* t = GetTransform();
    return useWorldSpace || !t ? p : t->TransformPoint(p);
}

Bounds LineRenderer::GetBounds() const {
    if (positions.empty()) return Bounds(GetTransform() ? GetTransform()->Position() : Vector3::Zero(), Vector3::Zero());
    // Starting from the first point, not from the world origin, keeps the box from stretching to
    // the origin.
    Bounds b(WorldPoint(0), Vector3::Zero());
    for (int i = 1; i < PositionCount(); ++i) b.Encapsulate(WorldPoint(i));
    // The points are only the strip's centre line. Widths 1 and 3 with multiplier 0.5 expand the
    // box by 1.5.
    b.Expand(std::max(startWidth, endWidth) * widthMultiplier);
    return b;
}

// Resetting addedAny_ makes the next emitting Sample add a point even without movement. hadPoints_
// stays set, so a cleared trail that no longer emits can still autodestruct.
void TrailRenderer::Clear() {
    points_.clear();
    addedAny_ = false;
}

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return Vector3::Zero();
    return points_[static_cast<size_t>(index)].position;
}

// 0 is fresh and 1 expired: with time 5, a point added at 10 is 0.4 at 12. The guard also avoids
// dividing by a zero lifetime.
float TrailRenderer::AgeFraction(int index, double now) const {
    if (index < 0 || index >= PositionCount() || time <= 0) return 1.0f;
    return Mathf::Clamp01(static_cast<float>((now - points_[static_cast<size_t>(index)].time) / time));
}

void TrailRenderer::Sample(double now) {
    std::erase_if(points_, [&](const Point& p) { return now - p.time > time; });
    if (emitting && GetTransform()) {
        // Distance from the last point added, so that a trail that ran out while standing still
        // stays empty.
        const Vector3 here = GetTransform()->Position();
        // Comparing squares saves a root: a minimum distance of 0.1 is tested as 0.01.
        const bool moved = !addedAny_ || (here - lastAdded_).SqrMagnitude() >= minVertexDistance * minVertexDistance;
        if (moved) {
            points_.push_back({here, now});
            lastAdded_ = here;
            addedAny_ = true;
        }
    }
    // Without hadPoints_, a new trail that has not emitted yet would be destroyed on its first
    // Sample.
    if (!points_.empty()) hadPoints_ = true;
    else if (hadPoints_ && autodestruct)
        if (Runtime* rt = Runtime::Current()) rt->Destroy(GetGameObject());
}

// The current position is included so that the box also covers the stretch between the newest
// point and the object.
Bounds TrailRenderer::GetBounds() const {
    const Vector3 here = GetTransform() ? GetTransform()->Position() : Vector3::Zero();
    Bounds b(here, Vector3::Zero());
    for (const Point& p : points_) b.Encapsulate(p.position);
    b.Expand(std::max(startWidth, endWidth) * widthMultiplier);
    return b;
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    render_detail::GetRegistry().trails.Add(this);
}

}  // namespace engine
