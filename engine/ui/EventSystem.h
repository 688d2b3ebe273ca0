#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventData.h"

namespace engine {

// Turns the pointers of the input module into UI events, once per frame in its update (early, so
// that widgets react before game updates read them). With real touches each finger is a pointer
// (id = fingerId); otherwise the mouse buttons are pointers 0 (left, which also tracks hovering),
// 1 (right) and 2 (middle).
//
// A press goes to the nearest handler of pointer-down above the top hit; the same object later gets
// the pointer-up, and a click when the pointer is released over it without having been dragged
// away to another handler. Drags start once the pointer moves pixelDragThreshold pixels.
class EventSystem : public Behaviour {
  public:
    int pixelDragThreshold = 10;
    Ref<GameObject> firstSelectedGameObject;

    // The last enabled event system.
    static EventSystem* Current();

    // Every hit of every enabled ray caster at the point, front to back: overlay canvases by sorting
    // order above camera canvases, then draw order within a canvas.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    void RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results) const;
    // Whether the pointer is over a UI object hit by a ray caster.
    bool IsPointerOverGameObject(int pointerId = 0) const;
    // The state kept for a pointer, or null.
    PointerEventData* GetPointerData(int pointerId);

    GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* go) { selected_ = go; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    PointerEventData& Pointer(int id, bool& created);
    RaycastResult FirstHit(const PointerEventData& data) const;
    void ProcessPress(PointerEventData& data, bool pressed, bool released, bool touch);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
    void ProcessMouse();
    void ProcessTouches();
    void ReleaseAll();

    std::map<int, std::unique_ptr<PointerEventData>> pointers_;
    std::vector<std::unique_ptr<PointerEventData>> retired_;
    Ref<GameObject> selected_;
    bool touchMode_ = false;
};

}  // namespace engine
