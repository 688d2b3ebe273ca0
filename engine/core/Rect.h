#pragma once

#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"

namespace engine {

// Axis-aligned rectangle from its minimum corner (x, y) and size. Width and height may be negative
// (an "inverted" rect); only the allowInverse queries treat such a rect as its normalised form.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static constexpr Rect Zero() { return {}; }
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
    static constexpr Rect FromPositionSize(const Vector2& position, const Vector2& size) {
        return {position.x, position.y, size.x, size.y};
    }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    // Moving one edge keeps the opposite edge where it is.
    constexpr void SetXMin(float value) {
        const float xMax = XMax();
        x = value;
        width = xMax - x;
    }
    constexpr void SetYMin(float value) {
        const float yMax = YMax();
        y = value;
        height = yMax - y;
    }
    constexpr void SetXMax(float value) { width = value - x; }
    constexpr void SetYMax(float value) { height = value - y; }

    constexpr Vector2 Position() const { return {x, y}; }
    constexpr void SetPosition(const Vector2& p) { x = p.x, y = p.y; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr void SetSize(const Vector2& s) { width = s.x, height = s.y; }
    constexpr Vector2 Center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    // Keeps the size.
    constexpr void SetCenter(const Vector2& c) { x = c.x - width / 2.0f, y = c.y - height / 2.0f; }
    constexpr Vector2 Min() const { return {XMin(), YMin()}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }

    // Half-open: the minimum edges are inside, the maximum edges are not, so rects that tile a
    // screen never both claim a point.
    constexpr bool Contains(const Vector2& p) const {
        return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax();
    }
    constexpr bool Contains(const Vector2& p, bool allowInverse) const {
        return allowInverse ? Normalised().Contains(p) : Contains(p);
    }
    // Strict: rects that only share an edge do not overlap.
    constexpr bool Overlaps(const Rect& o) const {
        return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
    }
    constexpr bool Overlaps(const Rect& o, bool allowInverse) const {
        return allowInverse ? Normalised().Overlaps(o.Normalised()) : Overlaps(o);
    }
    // The same area with non-negative width and height.
    constexpr Rect Normalised() const {
        Rect r = *this;
        if (r.width < 0.0f) r.x += r.width, r.width = -r.width;
        if (r.height < 0.0f) r.y += r.height, r.height = -r.height;
        return r;
    }

    // (0, 0) is the minimum corner and (1, 1) the maximum; coordinates are clamped to 0..1.
    static constexpr Vector2 NormalizedToPoint(const Rect& rect, const Vector2& normalized) {
        return {Mathf::Lerp(rect.XMin(), rect.XMax(), normalized.x),
                Mathf::Lerp(rect.YMin(), rect.YMax(), normalized.y)};
    }
    static constexpr Vector2 PointToNormalized(const Rect& rect, const Vector2& point) {
        return {Mathf::InverseLerp(rect.XMin(), rect.XMax(), point.x),
                Mathf::InverseLerp(rect.YMin(), rect.YMax(), point.y)};
    }

    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
