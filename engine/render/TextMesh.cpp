/*
 * Lays text out as one textured quad per visible glyph. The text is first split into measured
 * lines, then the block is placed around the anchor and a pen walks along each line in atlas
 * pixels, scaled to local units as each quad is made. Nothing is cached: the layout is redone on
 * each call for quads, size or bounds.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/GeometryUtility.h"

namespace engine {

namespace {

struct Line {
    std::vector<uint32_t> codes;
    float width = 0;
};

// Characters the font lacks are dropped here, so BuildQuads can look the codes up again in the
// same font without a null check. The result has at least one line, and a trailing newline adds an
// empty one that counts towards the height.
std::vector<Line> Lines(const Font& font, const std::string& text) {
    std::vector<Line> lines(1);
    for (uint32_t c : Font::Decode(text)) {
        if (c == '\n') {
            lines.emplace_back();
            continue;
        }
        if (c == '\r') continue;
        if (const Font::Glyph* g = font.Find(c)) {
            lines.back().codes.push_back(c);
            lines.back().width += g->advance;
        }
    }
    return lines;
}

}  // namespace

Font* TextMesh::DrawnFont() const { return font ? font.Get() : Font::Default(); }

std::vector<TextMesh::Quad> TextMesh::BuildQuads() const {
    std::vector<Quad> quads;
    const Font* f = DrawnFont();
    if (!f || text.empty() || f->PixelHeight() <= 0) return quads;
    const float points = static_cast<float>(fontSize > 0 ? fontSize : 13);
    // Units per atlas pixel: one line of lineHeight pixels is characterSize × points / 10 units.
    const float unit = characterSize * points / 10.0f / f->LineHeight();
    const std::vector<Line> lines = Lines(*f, text);
    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    const float step = f->LineHeight() * lineSpacing;
    const float height = step * static_cast<float>(lines.size() - 1) + f->LineHeight();
    // MiddleCenter is 4, giving column 1 and row 1: the block starts half its width left of the
    // anchor and half its height above it.
    const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    const float left = -widest * 0.5f * column;           // pixels, before scaling
    const float top = height * 0.5f * row;                 // from the anchor down to the block top
    float baseline = top - f->Ascent();
    for (const Line& line : lines) {
        // If the widest line is 100 pixels, a centred line of 60 starts 20 pixels further right.
        float pen = left + (widest - line.width) * 0.5f * static_cast<int>(alignment);
        for (uint32_t c : line.codes) {
            const Font::Glyph* g = f->Find(c);
            // A glyph without area makes no quad but still moves the pen.
            if (g->size.x > 0 && g->size.y > 0) {
                const float x0 = (pen + g->offset.x) * unit, y0 = (baseline + g->offset.y) * unit;
                const float x1 = x0 + g->size.x * unit, y1 = y0 + g->size.y * unit;
                quads.push_back({{{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}}, g->uv});
            }
            pen += g->advance;
        }
        baseline -= step;
    }
    return quads;
}

Vector2 TextMesh::Size() const {
    const Font* f = DrawnFont();
    if (!f || text.empty()) return {0, 0};
    const float points = static_cast<float>(fontSize > 0 ? fontSize : 13);
    const float unit = characterSize * points / 10.0f / f->LineHeight();
    const std::vector<Line> lines = Lines(*f, text);
    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    const float height = f->LineHeight() * lineSpacing * static_cast<float>(lines.size() - 1) + f->LineHeight();
    return {widest * unit, height * unit};
}

Bounds TextMesh::GetBounds() const {
    const Transform* t = GetTransform();
    const std::vector<Quad> quads = BuildQuads();
    // Text with no visible glyph gives an empty box at the transform's position.
    if (quads.empty()) return Bounds(t ? t->Position() : Vector3::Zero(), Vector3::Zero());
    Bounds local(quads[0].corners[0], Vector3::Zero());
    for (const Quad& q : quads)
        for (const Vector3& c : q.corners) local.Encapsulate(c);
    return t ? GeometryUtility::TransformBounds(local, t->LocalToWorldMatrix()) : local;
}

}  // namespace engine
