/*
 * Flattens the object tree under a canvas into a list of graphics in drawing order, each with the
 * opacity, ray-cast blocking and clip rectangle gathered on the way down. The inherited state is
 * copied at each level, so siblings cannot affect one another, while a single depth counter runs
 * through the whole walk. A separate test tells whether a point lies in a quad.
 */
#include "engine/ui/CanvasWalk.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCast.h"

namespace engine {

namespace {

struct State {
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
};

// Takes the axis-aligned box around the four projected corners, so a rotated rectangle clips to
// its bounding box. Positive padding x, y, z and w moves the left, bottom, right and top edges
// inwards.
Rect ScreenBounds(const Canvas& canvas, const RectTransform& rt, const Vector4& padding) {
    const Rect r = rt.GetRect();
    const Vector3 local[4] = {{r.XMin() + padding.x, r.YMin() + padding.y, 0},
                              {r.XMin() + padding.x, r.YMax() - padding.w, 0},
                              {r.XMax() - padding.z, r.YMax() - padding.w, 0},
                              {r.XMax() - padding.z, r.YMin() + padding.y, 0}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector3& l : local) {
        const Vector2 s = canvas.WorldToScreen(rt.TransformPoint(l));
        x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.XMin(), b.XMin()), y0 = std::max(a.YMin(), b.YMin());
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    // Disjoint rectangles collapse to zero size, not a negative one: spans 0..10 and 20..30 become
    // 20..20.
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

void Walk(const Canvas& canvas, Transform* t, State state, int& depth, std::vector<CanvasElement>& out) {
    GameObject* go = t->GetGameObject();
    if (!go->IsAlive() || !go->ActiveInHierarchy()) return;
    const auto& comps = go->Components();
    // Groups are read before graphics because a group also applies to the graphics on its own
    // object.
    for (Component* c : comps) {
        auto* g = UiCast<CanvasGroup>(c);
        if (!g || !g->IsAlive() || !g->Enabled()) continue;
        state.alpha = g->ignoreParentGroups ? g->alpha : state.alpha * g->alpha;
        state.blocks = g->ignoreParentGroups ? g->blocksRaycasts : state.blocks && g->blocksRaycasts;
    }
    const Mask* mask = nullptr;
    const RectMask2D* rectMask = nullptr;
    for (Component* c : comps) {
        if (!c->IsAlive() || !c->Enabled()) continue;
        if (!mask) mask = UiCast<Mask>(c);
        if (!rectMask) rectMask = UiCast<RectMask2D>(c);
    }
    for (Component* c : comps) {
        auto* g = UiCast<Graphic>(c);
        if (!g || !g->IsAlive() || !g->Enabled()) continue;
        CanvasElement e;
        e.graphic = g;
        e.depth = depth++;
        e.alpha = state.alpha;
        e.blocksRaycasts = state.blocks;
        e.visible = !(mask && !mask->showMaskGraphic);
        e.clipped = state.clipped;
        e.clip = state.clip;
        g->SetDrawDepth(e.depth);
        out.push_back(e);
    }
    auto* rt = UiCast<RectTransform>(t);
    if (rt && (mask || rectMask)) {
        // Done after this object's graphics are recorded, so a mask clips its descendants but not
        // its own graphic. Padding counts only when no Mask sits beside the RectMask2D.
        const Rect bounds = ScreenBounds(canvas, *rt, rectMask && !mask ? rectMask->padding : Vector4{});
        state.clip = state.clipped ? Intersect(state.clip, bounds) : bounds;
        state.clipped = true;
    }
    for (Transform* child : t->Children()) Walk(canvas, child, state, depth, out);
}

float Cross(const Vector2& a, const Vector2& b, const Vector2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

}  // namespace

// Appends to out without clearing it.
void WalkCanvas(const Canvas& canvas, std::vector<CanvasElement>& out) {
    int depth = 0;
    Walk(canvas, canvas.GetTransform(), State{}, depth, out);
}

bool PointInQuad(const Vector2 (&q)[4], const Vector2& p) {
    // Twice the signed area; a quad squashed to a line or point contains nothing.
    const float area = Cross(q[0], q[1], q[2]) + Cross(q[0], q[2], q[3]);
    if (area * area < 1e-12f) return false;
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        const Vector2& a = q[i];
        const Vector2& b = q[(i + 1) % 4];
        if ((b - a).SqrMagnitude() < 1e-12f) continue;
        const float c = Cross(a, b, p);
        if (c > 0) pos = true;
        if (c < 0) neg = true;
    }
    // Either winding works, and a point on the border counts as inside. For the unit square, (2,
    // 0.5) gives +0.5 against the bottom edge and -1 against the right one, so it is outside.
    return !(pos && neg);
}

}  // namespace engine
