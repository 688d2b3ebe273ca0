/*
 * Turns sprites and textures into screen-space quads for the UI draw list. Populate works out the
 * rectangle and colour, builds quads in the element's local space according to the image type, and
 * only then maps their corners to the screen, so the geometry code can ignore canvas placement.
 * Each quad carries matching texture coordinates, and cutting or slicing changes positions and
 * coordinates together. Radial fills go through Radial, which picks centre and angles, and Fan,
 * which splits the swept area into triangles. The preferred sizes and SetNativeSize share the
 * pixel-to-unit scale that sliced borders also use.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {

// Corner i of p takes its texture coordinate from entry i of uv.
struct Quad {
    std::array<Vector2, 4> p;
    std::array<Vector2, 4> uv;
};

// Corners run bottom left, top left, top right, bottom right for both rectangles; the two orders
// must agree or the picture twists.
Quad RectQuad(const Rect& r, const Rect& u) {
    return {{Vector2{r.XMin(), r.YMin()}, Vector2{r.XMin(), r.YMax()}, Vector2{r.XMax(), r.YMax()},
             Vector2{r.XMax(), r.YMin()}},
            {Vector2{u.XMin(), u.YMin()}, Vector2{u.XMin(), u.YMax()}, Vector2{u.XMax(), u.YMax()},
             Vector2{u.XMax(), u.YMin()}}};
}

// Carries a point's relative place in r over to u. With r 200 wide from 0 and u 0.25 wide from
// 0.5, x 50 is a quarter of the way and gives 0.5625. A side of zero length maps to the start of
// u.
Vector2 UvAt(const Rect& r, const Rect& u, const Vector2& p) {
    const float tx = r.width != 0 ? (p.x - r.x) / r.width : 0;
    const float ty = r.height != 0 ? (p.y - r.y) / r.height : 0;
    return {u.x + tx * u.width, u.y + ty * u.height};
}

// Where a ray from `c` at `deg` leaves the rectangle.
Vector2 Boundary(const Rect& r, const Vector2& c, float deg) {
    const float a = deg * Mathf::Deg2Rad;
    const Vector2 d{std::cos(a), std::sin(a)};
    // The nearest edge ahead of the ray wins, so t starts huge and only shrinks. The 1e-6 limits
    // matter when the centre lies on an edge: at 90 degrees the cosine is a tiny rounding error,
    // and counting that edge would give t = 0 and collapse the point onto the centre.
    float t = 1e30f;
    if (d.x > 1e-6f) t = std::min(t, (r.XMax() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.XMin() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.YMax() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.YMin() - c.y) / d.y);
    return c + d * t;
}

// The part of the rectangle swept from `startDeg` by `sweepDeg` (negative: clockwise) around `c`,
// as a fan of triangles.
std::vector<Quad> Fan(const Rect& r, const Rect& u, const Vector2& c, float startDeg, float sweepDeg) {
    std::vector<Quad> out;
    if (std::fabs(sweepDeg) < 1e-4f) return out;
    const float sign = sweepDeg < 0 ? -1.0f : 1.0f;
    const float span = std::fabs(sweepDeg);
    // Pairs of degrees swept since the start and the outline point reached there.
    std::vector<std::pair<float, Vector2>> points;
    points.push_back({0.0f, Boundary(r, c, startDeg)});
    const Vector2 corners[4] = {
        {r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
    for (const Vector2& k : corners) {
        const Vector2 d = k - c;
        // For quarter fills the centre is itself a corner, which has no direction from the centre.
        if (d.SqrMagnitude() < 1e-8f) continue;
        float delta = (std::atan2(d.y, d.x) * Mathf::Rad2Deg - startDeg) * sign;
        // fmod keeps the sign, so the second step lifts negatives into 0..360. Starting at 90 and
        // sweeping -180, a corner at 45 gives 45 and is kept; one at 135 gives -45, then 315, and
        // is left out. Without the kept corners the fan would cut across the rectangle's corners.
        delta = std::fmod(std::fmod(delta, 360.0f) + 360.0f, 360.0f);
        if (delta > 1e-4f && delta < span - 1e-4f) points.push_back({delta, k});
    }
    points.push_back({span, Boundary(r, c, startDeg + sweepDeg)});
    // Corners were added in a fixed order, but neighbouring points must follow the sweep.
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector2 a = points[i].second, b = points[i + 1].second;
        // Repeating b makes the four-cornered quad a triangle.
        out.push_back({{c, a, b, b}, {UvAt(r, u, c), UvAt(r, u, a), UvAt(r, u, b), UvAt(r, u, b)}});
    }
    return out;
}

// Angles are in degrees, counterclockwise from the right. span is the sweep of a complete fill.
struct RadialSetup {
    Vector2 center;
    float clockwiseStart;
    float span;
};

// Table rows follow the numeric order of the matching origin enum, and an origin outside 0..3 is
// clamped to the nearest row. Quarter fill origin 0 turns about the bottom left corner from 90
// (up) clockwise to 0 (right).
RadialSetup Radial(const Rect& r, FillMethod method, int origin) {
    const Vector2 mid = r.Center();
    switch (method) {
        case FillMethod::Radial90: {
            const RadialSetup s[4] = {{{r.XMin(), r.YMin()}, 90, 90},
                                      {{r.XMin(), r.YMax()}, 0, 90},
                                      {{r.XMax(), r.YMax()}, 270, 90},
                                      {{r.XMax(), r.YMin()}, 180, 90}};
            return s[std::clamp(origin, 0, 3)];
        }
        case FillMethod::Radial180: {
            const RadialSetup s[4] = {{{mid.x, r.YMin()}, 180, 180},
                                      {{r.XMin(), mid.y}, 90, 180},
                                      {{mid.x, r.YMax()}, 0, 180},
                                      {{r.XMax(), mid.y}, 270, 180}};
            return s[std::clamp(origin, 0, 3)];
        }
        default: {
            const float starts[4] = {-90, 0, 90, 180};
            return {mid, starts[std::clamp(origin, 0, 3)], 360};
        }
    }
}

}  // namespace

void Image::SetFillAmount(float v) {
    fillAmount_ = std::clamp(v, 0.0f, 1.0f);
}

namespace {
// Canvas units per sprite pixel. A sprite of 50 pixels per unit on a canvas with reference 100
// gives 2. Both values default to 100 when absent, and a ratio that isn't positive falls back to
// 1.
float SpriteScale(const Image& img) {
    const Sprite* s = img.sprite.Get();
    const Canvas* c = img.GetCanvas();
    const float ref = c ? c->referencePixelsPerUnit : 100.0f;
    const float ppu = s ? s->PixelsPerUnit() : 100.0f;
    return ppu > 0 ? ref / ppu : 1.0f;
}
}  // namespace

float Image::PreferredWidth() const {
    const Sprite* s = sprite.Get();
    return s ? s->GetRect().width * SpriteScale(*this) : 0.0f;
}

float Image::PreferredHeight() const {
    const Sprite* s = sprite.Get();
    return s ? s->GetRect().height * SpriteScale(*this) : 0.0f;
}

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !sprite) return;
    // Bringing the anchors together first makes the size delta the whole size, instead of an
    // addition to the stretch between anchors.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta({PreferredWidth(), PreferredHeight()});
}

void Image::Populate(UiDrawList& list, const Canvas& canvas, float alpha) const {
    const RectTransform* rt = GetRectTransform();
    const Color c = DrawColor(alpha);
    if (!rt || c.a <= 0) return;
    Rect r = rt->GetRect();
    const Sprite* s = sprite.Get();
    const Texture2D* tex = s ? s->GetTexture() : nullptr;
    const uint32_t id = tex ? tex->NativeHandle() : 0;
    const Rect u = s ? s->UVRect() : Rect{0, 0, 1, 1};

    if (preserveAspect && s && (type == ImageType::Simple || type == ImageType::Filled) && r.width > 0 &&
        r.height > 0 && s->GetRect().height > 0) {
        // Shrinks one side to the sprite's ratio and shares out the freed space by pivot. A 2:1
        // sprite in a 100 by 100 rectangle becomes 50 high, and pivot 0.5 moves it up by 25.
        const float spriteRatio = s->GetRect().width / s->GetRect().height;
        const Vector2 pivot = rt->Pivot();
        if (spriteRatio > r.width / r.height) {
            const float old = r.height;
            r.height = r.width / spriteRatio;
            r.y += (old - r.height) * pivot.y;
        } else {
            const float old = r.width;
            r.width = r.height * spriteRatio;
            r.x += (old - r.width) * pivot.x;
        }
    }

    std::vector<Quad> quads;
    if (type == ImageType::Sliced && (border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0)) {
        // Border widths in local units, shrunk together when the rectangle is too small for them.
        const float k = SpriteScale(*this) / (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f);
        float l = border.x * k, b = border.y * k, rr = border.z * k, t = border.w * k;
        // With left and right 30 in a width of 40, both scale by 2/3 to 20. Otherwise the side
        // columns would overlap.
        if (l + rr > r.width && l + rr > 0) {
            const float f = r.width / (l + rr);
            l *= f, rr *= f;
        }
        if (b + t > r.height && b + t > 0) {
            const float f = r.height / (b + t);
            b *= f, t *= f;
        }
        const float tw = tex && tex->Width() ? static_cast<float>(tex->Width()) : 1.0f;
        const float th = tex && tex->Height() ? static_cast<float>(tex->Height()) : 1.0f;
        const float xs[4] = {r.XMin(), r.XMin() + l, r.XMax() - rr, r.XMax()};
        const float ys[4] = {r.YMin(), r.YMin() + b, r.YMax() - t, r.YMax()};
        // Texture cuts use the unscaled border, so a shrunken corner still shows its whole piece
        // of the sprite: 16 pixels of a 128 wide texture is 0.125.
        const float us[4] = {u.XMin(), u.XMin() + (tex ? border.x / tw : 0),
                             u.XMax() - (tex ? border.z / tw : 0), u.XMax()};
        const float vs[4] = {u.YMin(), u.YMin() + (tex ? border.y / th : 0),
                             u.YMax() - (tex ? border.w / th : 0), u.YMax()};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                if (x == 1 && y == 1 && !fillCenter) continue;
                // Columns or rows without extent, from a zero border or a squeezed-out middle,
                // produce no quad.
                if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
                quads.push_back(RectQuad(Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]),
                                         Rect::MinMaxRect(us[x], vs[y], us[x + 1], vs[y + 1])));
            }
    } else if (type == ImageType::Filled) {
        const float f = fillAmount_;
        if (f <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            const bool fromRight = fillOrigin == static_cast<int>(OriginHorizontal::Right);
            Rect pr = r, pu = u;
            // Position and texture shrink by the same fraction, so the picture is uncovered rather
            // than squeezed. At 0.25 a width of 200 becomes 50; filling from the right then starts
            // 150 further along.
            pr.width = r.width * f;
            pu.width = u.width * f;
            if (fromRight) pr.x = r.XMax() - pr.width, pu.x = u.XMax() - pu.width;
            quads.push_back(RectQuad(pr, pu));
        } else if (fillMethod == FillMethod::Vertical) {
            const bool fromTop = fillOrigin == static_cast<int>(OriginVertical::Top);
            Rect pr = r, pu = u;
            pr.height = r.height * f;
            pu.height = u.height * f;
            if (fromTop) pr.y = r.YMax() - pr.height, pu.y = u.YMax() - pu.height;
            quads.push_back(RectQuad(pr, pu));
        } else if (f >= 1) {
            // A complete radial fill is the plain rectangle, so it needs no fan.
            quads.push_back(RectQuad(r, u));
        } else {
            const RadialSetup rs = Radial(r, fillMethod, fillOrigin);
            // Counterclockwise fills begin at the other end of the same arc. For the bottom left
            // quarter at 0.5, clockwise runs from 90 to 45 and counterclockwise from 0 to 45.
            const float start = fillClockwise ? rs.clockwiseStart : rs.clockwiseStart - rs.span;
            const float sweep = rs.span * f * (fillClockwise ? -1.0f : 1.0f);
            quads = Fan(r, u, rs.center, start, sweep);
        }
    } else {
        quads.push_back(RectQuad(r, u));
    }
    for (Quad& q : quads) {
        // Mapping comes last because all the cuts above assume an upright rectangle in local
        // units.
        for (Vector2& p : q.p) p = LocalToScreen(canvas, p);
        list.Quad(q.p, q.uv, id, c);
    }
}

void RawImage::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    const Texture* t = texture.Get();
    if (!rt || !t) return;
    rt->SetAnchorMax(rt->AnchorMin());
    // Counts only the part of the texture shown: a width of 256 with uvRect width 0.5 gives 128.
    rt->SetSizeDelta({t->Width() * uvRect.width, t->Height() * uvRect.height});
}

void RawImage::Populate(UiDrawList& list, const Canvas& canvas, float alpha) const {
    const RectTransform* rt = GetRectTransform();
    const Color c = DrawColor(alpha);
    if (!rt || c.a <= 0) return;
    const Texture* t = texture.Get();
    Quad q = RectQuad(rt->GetRect(), uvRect);
    for (Vector2& p : q.p) p = LocalToScreen(canvas, p);
    // Without a texture the handle is 0 and the quad is a flat colour.
    list.Quad(q.p, q.uv, t ? t->NativeHandle() : 0, c);
}

}  // namespace engine
