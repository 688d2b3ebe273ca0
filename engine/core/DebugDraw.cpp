/*
 * Collects debug line segments in one list that lasts from frame to frame. Every shape is broken
 * into calls to Line, which drops them while drawing is off and stamps each with the game time at
 * which it ends. EndFrame removes what has run out, so it has to come after the list from Segments
 * has been drawn.
 */
#include "engine/core/DebugDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
struct DrawState {
    std::vector<DebugDraw::Segment> segments;
    bool enabled = false;
};
DrawState& State() {
    static DrawState s;
    return s;
}
}  // namespace

bool DebugDraw::Enabled() { return State().enabled; }
void DebugDraw::SetEnabled(bool on) { State().enabled = on; }

void DebugDraw::Line(const Vector3& a, const Vector3& b, const Color& color, float duration, bool depthTest) {
    DrawState& s = State();
    // Switching off only stops new lines; those already stored stay until EndFrame or Clear
    // removes them.
    if (!s.enabled) return;
    // A duration of 2 at game time 10 ends at 12; zero or less stores 0, which counts as expired
    // at the next EndFrame.
    double until = duration > 0 ? Time::GameTimeAsDouble() + duration : 0;
    s.segments.push_back(Segment{a, b, color, until, depthTest});
}

void DebugDraw::Ray(const Vector3& start, const Vector3& dir, const Color& color, float duration) {
    Line(start, start + dir, color, duration);
}

void DebugDraw::WireSphere(const Vector3& center, float radius, const Color& color, float duration) {
    if (!State().enabled) return;
    constexpr int kSegments = 24;
    for (int axis = 0; axis < 3; ++axis) {
        for (int i = 0; i < kSegments; ++i) {
            // Steps of 15 degrees; the last segment ends at a full turn, which closes the circle.
            float a0 = 2 * Mathf::PI * i / kSegments, a1 = 2 * Mathf::PI * (i + 1) / kSegments;
            auto point = [&](float a) {
                float c = std::cos(a) * radius, s = std::sin(a) * radius;
                if (axis == 0) return center + Vector3(0, c, s);
                if (axis == 1) return center + Vector3(c, 0, s);
                return center + Vector3(c, s, 0);
            };
            Line(point(a0), point(a1), color, duration);
        }
    }
}

void DebugDraw::WireBox(const Vector3& center, const Vector3& size, const Quaternion& rotation, const Color& color,
                        float duration) {
    if (!State().enabled) return;
    Vector3 h = size * 0.5f;
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the sign of x, y and z: corner 5 is (+x, -y, +z).
        Vector3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        corners[i] = center + rotation * local;
    }
    // The two corners of a pair differ in one bit, which makes them a box edge: four along x, then
    // y, then z.
    static const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                     {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (auto& e : edges) Line(corners[e[0]], corners[e[1]], color, duration);
}

// This is the live list: a later Line may reallocate it, so do not add lines while iterating.
const std::vector<DebugDraw::Segment>& DebugDraw::Segments() { return State().segments; }

void DebugDraw::EndFrame() {
    double now = Time::GameTimeAsDouble();
    std::erase_if(State().segments, [now](const Segment& s) { return s.until <= now; });
}

void DebugDraw::Clear() { State().segments.clear(); }

}  // namespace engine
