/*
 * Finds the graphics of a canvas that lie under a screen point. Ray casters are registered with
 * UiModule while enabled, and report priorities by which overlay canvases can be ordered. A ray
 * flattens the canvas into elements with WalkCanvas, tests them from last to first and appends the
 * hits to the caller's list.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <climits>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCast.h"
#include "engine/ui/UiModule.h"

namespace engine {

int BaseRaycaster::SortOrderPriority() const {
    return INT_MIN;
}
int BaseRaycaster::RenderOrderPriority() const {
    return INT_MIN;
}

void BaseRaycaster::OnEnable() {
    if (UiModule* m = UiModule::Instance()) m->RegisterRaycaster(this);
}

void BaseRaycaster::OnDisable() {
    if (UiModule* m = UiModule::Instance()) m->UnregisterRaycaster(this);
}

Canvas* GraphicRaycaster::GetCanvas() const {
    return FindComponent<Canvas>(GetGameObject());
}

Camera* GraphicRaycaster::EventCamera() const {
    const Canvas* c = GetCanvas();
    return c ? c->EventCamera() : nullptr;
}

int GraphicRaycaster::SortOrderPriority() const {
    const Canvas* c = GetCanvas();
    // A nested canvas reports its root's order; without an overlay canvas the lowest value puts
    // this ray caster last.
    return c && c->IsOverlay() ? c->RootCanvas()->sortingOrder : INT_MIN;
}

int GraphicRaycaster::RenderOrderPriority() const {
    const Canvas* c = GetCanvas();
    UiModule* m = UiModule::Instance();
    return c && c->IsOverlay() && m ? m->RenderOrderOf(c->RootCanvas()) : INT_MIN;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    const Canvas* canvas = GetCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled()) return;
    // Taken for the call, so that a ray cast from inside a hit test finds them empty.
    std::vector<CanvasElement> elements = std::move(elements_);
    std::vector<RaycastResult> hits = std::move(hits_);
    elements.clear();
    hits.clear();
    WalkCanvas(*canvas, elements);
    const Vector2 p = eventData.position;
    Camera* cam = EventCamera();
    // The walk lists elements in draw order, so going backwards meets the frontmost first.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        const CanvasElement& e = *it;
        Graphic* g = e.graphic;
        if (!g->raycastTarget || !e.blocksRaycasts) continue;
        // The clip's edges count as inside. This comparison comes before the corners are
        // transformed, which costs more.
        if (e.clipped &&
            !(p.x >= e.clip.XMin() && p.x <= e.clip.XMax() && p.y >= e.clip.YMin() && p.y <= e.clip.YMax()))
            continue;
        const auto corners = g->ScreenCorners(*canvas);
        const Vector2 quad[4] = {corners[0], corners[1], corners[2], corners[3]};
        if (!PointInQuad(quad, p) || !g->IsRaycastLocationValid(p, cam)) continue;
        RaycastResult r;
        r.gameObject = g->GetGameObject();
        r.module = this;
        r.depth = e.depth;
        r.sortingOrder = canvas->RootCanvas()->sortingOrder;
        r.screenPosition = p;
        // The position of the graphic's transform, not the point that was hit.
        r.worldPosition = g->GetTransform()->Position();
        r.worldNormal = g->GetTransform()->Rotation() * Vector3::Back();
        if (cam) {
            const Vector3 toGraphic = r.worldPosition - cam->GetTransform()->Position();
            // Depth along the view direction, not straight-line distance: from a camera at the
            // origin facing +z, a graphic at (3, 0, 4) is at 4, not 5.
            r.distance = Vector3::Dot(toGraphic, cam->GetTransform()->Forward());
            if (r.distance < 0) continue;  // behind the camera
        }
        // Numbering goes on from the hits already in the caller's list: with 2 there and 1 found
        // here, the next gets 3.
        r.index = static_cast<float>(results.size() + hits.size());
        hits.push_back(r);
    }
    results.insert(results.end(), hits.begin(), hits.end());
    // Handed back so that the next ray reuses their allocated memory.
    elements_ = std::move(elements);
    hits_ = std::move(hits);
}

void GraphicRaycaster::Raycast(const Vector2& screenPoint, std::vector<RaycastResult>& results) {
    PointerEventData data;
    data.position = screenPoint;
    Raycast(data, results);
}

}  // namespace engine
