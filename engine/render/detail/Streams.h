#pragma once

// Geometry built on the CPU each frame: lines, trails, particles, sprites and debug segments.

#include <cstdint>
#include <vector>

#include "engine/render/gl/Device.h"

namespace engine {
class LineRenderer;
class TrailRenderer;
class ParticleSystem;
class SpriteRenderer;
class TextMesh;
}

namespace engine::render_detail {

struct StreamBatch {
    std::vector<gl::StreamVertex> vertices;
    std::vector<uint32_t> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }
};

// A strip through world points with per-point width and colour; u runs 0..1 along its length. It
// faces `eye`, or lies across `planeNormal` when that is not zero.
void AppendStrip(StreamBatch& out, const std::vector<Vector3>& points, const std::vector<float>& widths,
                 const std::vector<Color>& colors, const Vector3& eye, const Vector3& planeNormal);
void AppendLine(StreamBatch& out, const LineRenderer& line, const Vector3& eye);
// The trail from its oldest point to the object's current position.
void AppendTrail(StreamBatch& out, const TrailRenderer& trail, double now, const Vector3& eye);
// Quads facing the view, back to front.
void AppendParticles(StreamBatch& out, const ParticleSystem& system, const Vector3& eye, const Vector3& right,
                     const Vector3& up);
void AppendSprite(StreamBatch& out, const SpriteRenderer& sprite);
void AppendText(StreamBatch& out, const TextMesh& text);
void AppendSegment(StreamBatch& out, const Vector3& a, const Vector3& b, const Color& color);

}  // namespace engine::render_detail
