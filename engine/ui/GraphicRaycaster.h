#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/EventData.h"

namespace engine {

class Camera;
class Canvas;

// Something that finds what lies under a screen point for the event system.
class BaseRaycaster : public Behaviour {
  public:
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    virtual Camera* EventCamera() const { return nullptr; }
    // Higher first: overlay canvases report their sorting order, others the lowest value.
    virtual int SortOrderPriority() const;
    virtual int RenderOrderPriority() const;

    void OnEnable() override;
    void OnDisable() override;
};

// Hits the graphics of the canvas on its object: raycast targets whose rectangle contains the point,
// inside every mask above them, not under a canvas group that stops blocking raycasts. Results are
// front to back.
class GraphicRaycaster : public BaseRaycaster {
  public:
    bool ignoreReversedGraphics = true;

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    void Raycast(const Vector2& screenPoint, std::vector<RaycastResult>& results);
    Camera* EventCamera() const override;
    int SortOrderPriority() const override;
    int RenderOrderPriority() const override;

    Canvas* GetCanvas() const;

  private:
    // The walk's and the hits' memory, kept from one ray to the next.
    std::vector<CanvasElement> elements_;
    std::vector<RaycastResult> hits_;
};

}  // namespace engine
