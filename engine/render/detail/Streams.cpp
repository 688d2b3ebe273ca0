/*
 * Turns lines, trails, particles, sprites, text and debug segments into vertices and indices
 * appended to a StreamBatch. New indices are offset by the number of vertices already in the
 * batch, so several objects can share it. Lines and trails first collect points, widths and
 * colours and then go through AppendStrip, while the other kinds write their quads or segment
 * directly.
 */
#include "engine/render/detail/Streams.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine::render_detail {

namespace {
// A near-zero vector gives exactly zero, which AppendStrip tests for to notice that a point has no
// usable side direction.
Vector3 Unit(const Vector3& v) {
    const float len = std::sqrt(v.SqrMagnitude());
    return len > 1e-12f ? v / len : Vector3::Zero();
}
}  // namespace

// Places two vertices per point, half a width to either side, and joins neighbouring pairs with
// two triangles. widths and colors need at least as many entries as points, because they are
// indexed without a check.
void AppendStrip(StreamBatch& out, const std::vector<Vector3>& points, const std::vector<float>& widths,
                 const std::vector<Color>& colors, const Vector3& eye, const Vector3& planeNormal) {
    const size_t n = points.size();
    if (n < 2) return;
    std::vector<float> along(n, 0.0f);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vector3::Distance(points[i], points[i - 1]);
    // If all points coincide the length is zero; dividing by 1 then gives u = 0 instead of NaN.
    const float total = along.back() > 0 ? along.back() : 1.0f;
    const bool planar = planeNormal.SqrMagnitude() > 0;
    const uint32_t base = static_cast<uint32_t>(out.vertices.size());
    // Used when the first point has no side of its own; later points fall back on their
    // predecessor's side, so the strip does not collapse there.
    Vector3 lastSide = Vector3::Right();
    for (size_t i = 0; i < n; ++i) {
        // Inner points take the direction from their previous to their next neighbour, which evens
        // out the bend; the two ends use their single segment.
        const Vector3 tangent = Unit(points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1]);
        const Vector3 facing = planar ? planeNormal : Unit(eye - points[i]);
        Vector3 side = Unit(Vector3::Cross(tangent, facing));
        if (side.SqrMagnitude() == 0) side = lastSide;  // looking straight along the line
        lastSide = side;
        const Vector3 normal = Unit(Vector3::Cross(side, tangent));
        const float half = widths[i] * 0.5f;
        const float u = along[i] / total;
        out.vertices.push_back({points[i] - side * half, normal, colors[i], {u, 0.0f}});
        out.vertices.push_back({points[i] + side * half, normal, colors[i], {u, 1.0f}});
    }
    for (uint32_t i = 0; i + 1 < n; ++i) {
        // With base 0 and i = 1, a is 2 and the triangles are (2, 3, 5) and (2, 5, 4), spanning
        // points 1 and 2.
        const uint32_t a = base + 2 * i;
        out.indices.insert(out.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
}

void AppendLine(StreamBatch& out, const LineRenderer& line, const Vector3& eye) {
    const int count = line.PositionCount();
    if (count < 2) return;
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i) points.push_back(line.WorldPoint(i));
    // Repeating the first point closes the loop. It is added before t is computed, so the width
    // and colour gradients also cover the closing segment.
    if (line.loop) points.push_back(points.front());
    std::vector<float> widths;
    std::vector<Color> colors;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        widths.push_back(line.WidthAt(t));
        colors.push_back(line.ColorAt(t));
    }
    Vector3 plane = Vector3::Zero();
    if (line.alignment == LineAlignment::TransformZ && line.GetTransform()) plane = line.GetTransform()->Forward();
    AppendStrip(out, points, widths, colors, eye, plane);
}

void AppendTrail(StreamBatch& out, const TrailRenderer& trail, double now, const Vector3& eye) {
    std::vector<Vector3> points;
    std::vector<float> ages;
    for (int i = 0; i < trail.PositionCount(); ++i) {
        points.push_back(trail.GetPosition(i));
        ages.push_back(trail.AgeFraction(i, now));
    }
    if (trail.GetTransform() && trail.emitting) {
        // While emitting, the object's own position is the newest point at age 0, so the strip
        // reaches the object even between recorded points.
        points.push_back(trail.GetTransform()->Position());
        ages.push_back(0.0f);
    }
    if (points.size() < 2) return;
    std::vector<float> widths;
    std::vector<Color> colors;
    for (float age : ages) {
        // Width and colour run from the head (start) to the tail (end).
        widths.push_back(Mathf::Lerp(trail.startWidth, trail.endWidth, age) * trail.widthMultiplier);
        colors.push_back(Color::Lerp(trail.startColor, trail.endColor, age));
    }
    AppendStrip(out, points, widths, colors, eye, Vector3::Zero());
}

void AppendParticles(StreamBatch& out, const ParticleSystem& system, const Vector3& eye, const Vector3& right,
                     const Vector3& up) {
    const auto& particles = system.Particles();
    std::vector<std::pair<float, size_t>> order;
    order.reserve(particles.size());
    for (size_t i = 0; i < particles.size(); ++i)
        order.emplace_back((system.WorldPosition(particles[i]) - eye).SqrMagnitude(), i);
    // Farther particles go first so that nearer ones blend over them. Squared distances give the
    // same order without the square roots.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const Vector3 normal = Unit(Vector3::Cross(right, up));
    for (const auto& [dist, i] : order) {
        const Particle& p = particles[i];
        const Vector3 c = system.WorldPosition(p);
        const float half = system.WorldSize(p) * 0.5f;
        // The rotation turns the quad within the right/up plane: at 90 degrees r becomes up * half
        // and u becomes -right * half.
        const float a = p.rotation * Mathf::Deg2Rad;
        const Vector3 r = (right * std::cos(a) + up * std::sin(a)) * half;
        const Vector3 u = (up * std::cos(a) - right * std::sin(a)) * half;
        const Color col = system.CurrentColor(p);
        const uint32_t base = static_cast<uint32_t>(out.vertices.size());
        out.vertices.push_back({c - r - u, normal, col, {0, 0}});
        out.vertices.push_back({c - r + u, normal, col, {0, 1}});
        out.vertices.push_back({c + r + u, normal, col, {1, 1}});
        out.vertices.push_back({c + r - u, normal, col, {1, 0}});
        out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

// Appends nothing when no sprite is assigned. The UVs run min-min, min-max, max-max, max-min, so
// WorldCorners has to fill its corners in that same order or the image would be twisted.
void AppendSprite(StreamBatch& out, const SpriteRenderer& sprite) {
    const Sprite* s = sprite.sprite.Get();
    if (!s) return;
    Vector3 corners[4];
    sprite.WorldCorners(corners);
    const Rect uv = s->UVRect();
    const Vector2 uvs[4] = {{uv.XMin(), uv.YMin()}, {uv.XMin(), uv.YMax()}, {uv.XMax(), uv.YMax()}, {uv.XMax(), uv.YMin()}};
    const Vector3 normal = sprite.GetTransform() ? -sprite.GetTransform()->Forward() : Vector3::Back();
    const uint32_t base = static_cast<uint32_t>(out.vertices.size());
    for (int i = 0; i < 4; ++i) out.vertices.push_back({corners[i], normal, sprite.color, uvs[i]});
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void AppendText(StreamBatch& out, const TextMesh& text) {
    const Transform* t = text.GetTransform();
    if (!t) return;
    // The quads are in the text's local space, so each corner goes through this matrix, while one
    // normal and colour serve the whole text.
    const Matrix4x4& m = t->LocalToWorldMatrix();
    const Vector3 normal = -t->Forward();
    for (const TextMesh::Quad& q : text.BuildQuads()) {
        const Vector2 uvs[4] = {{q.uv.XMin(), q.uv.YMin()}, {q.uv.XMin(), q.uv.YMax()}, {q.uv.XMax(), q.uv.YMax()},
                                {q.uv.XMax(), q.uv.YMin()}};
        const uint32_t base = static_cast<uint32_t>(out.vertices.size());
        for (int i = 0; i < 4; ++i) out.vertices.push_back({m.MultiplyPoint3x4(q.corners[i]), normal, text.color, uvs[i]});
        out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

// Adds two indices, not three per triangle, so segments need a batch of their own, drawn with the
// lines flag of DrawStream.
void AppendSegment(StreamBatch& out, const Vector3& a, const Vector3& b, const Color& color) {
    const uint32_t base = static_cast<uint32_t>(out.vertices.size());
    out.vertices.push_back({a, Vector3::Up(), color, {0, 0}});
    out.vertices.push_back({b, Vector3::Up(), color, {1, 0}});
    out.indices.insert(out.indices.end(), {base, base + 1});
}

}  // namespace engine::render_detail
