#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/ui/UiCast.h"

namespace engine {

class BaseRaycaster;

// One object under a screen point, as the UI ray casters report it.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<BaseRaycaster> module;
    float distance = 0;
    float index = 0;
    // Draw order within the canvas; higher is in front.
    int depth = 0;
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;
    bool IsValid() const { return gameObject.Get() != nullptr; }
};

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

// The state of one pointer (the mouse, or one finger) that handlers receive.
class PointerEventData {
  public:
    // The mouse is pointer 0 for its left button (as the first finger), 1 and 2 for the others;
    // fingers use their fingerId.
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    InputButton button = InputButton::Left;
    int clickCount = 0;
    float clickTime = 0;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool dragging = false;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> lastPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    std::vector<Ref<GameObject>> hovered;

    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
    bool Used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

  private:
    bool used_ = false;
};

// Handlers: components implementing these receive the matching pointer events.
class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler {
  public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IScrollHandler {
  public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

// Delivery of an event to the handlers of one object (Execute) or of the nearest ancestor that has
// one (ExecuteHierarchy). Only active and enabled components are called.
class ExecuteEvents {
  public:
    template <class H>
    static bool CanHandle(const GameObject* go) {
        if (!go || !go->IsAlive() || !go->ActiveInHierarchy()) return false;
        for (Component* c : go->Components())
            if (UiCast<H>(c) && c->IsAlive() && c->IsActiveAndEnabled()) return true;
        return false;
    }

    template <class H, class Fn>
    static bool Execute(GameObject* go, PointerEventData& data, Fn method) {
        if (!go || !go->IsAlive() || !go->ActiveInHierarchy()) return false;
        const Ref<GameObject> ref(go);
        bool any = false;
        for (Component* c : std::vector<Component*>(go->Components())) {
            if (!ref.Get()) break;  // a handler destroyed the object
            auto* h = UiCast<H>(c);
            if (!h || !c->IsAlive() || !c->IsActiveAndEnabled()) continue;
            any = true;
            Runtime::SafeCall(c, "UI event", [&] { (h->*method)(data); });
        }
        return any;
    }

    template <class H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (GameObject* g = go; g; g = g->ParentObject())
            if (CanHandle<H>(g)) return g;
        return nullptr;
    }

    template <class H, class Fn>
    static GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& data, Fn method) {
        GameObject* target = GetEventHandler<H>(go);
        if (target) Execute<H>(target, data, method);
        return target;
    }
};

}  // namespace engine
