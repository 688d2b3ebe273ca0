/*
 * Turns mouse or touch input into enter, exit, down, up, click, drag, drop and scroll calls on UI
 * objects. Each frame Update picks one input mode, and every pointer's position is ray cast to
 * find the front object, which then drives press, hover and drag in that order. What a pointer has
 * pressed, dragged and hovered is kept in its PointerEventData between frames. Handlers may
 * destroy objects or disable this system in the middle of an event, so object references are
 * fetched again after calls, and released pointer data is kept until a later Update.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiModule.h"

namespace engine {

namespace {
constexpr float kDoubleClickTime = 0.3f;

// Sorts the front object first. Hits from different ray casters are compared by camera depth, then
// by the casters' two priorities; only when those tie do the hits' own fields decide.
bool Earlier(const RaycastResult& a, const RaycastResult& b) {
    const BaseRaycaster* ma = a.module.Get();
    const BaseRaycaster* mb = b.module.Get();
    if (ma != mb && ma && mb) {
        const Camera* ca = ma->EventCamera();
        const Camera* cb = mb->EventCamera();
        if (ca && cb && ca->depth != cb->depth) return ca->depth > cb->depth;
        if (ma->SortOrderPriority() != mb->SortOrderPriority())
            return ma->SortOrderPriority() > mb->SortOrderPriority();
        if (ma->RenderOrderPriority() != mb->RenderOrderPriority())
            return ma->RenderOrderPriority() > mb->RenderOrderPriority();
    }
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    // Depth counts graphics within one canvas walk, so it means nothing between hits of different
    // ray casters.
    if (a.depth != b.depth && ma == mb) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

// Nearest object that is an ancestor of both, where an object counts as its own ancestor; null
// when either is null or they share no tree.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = x->ParentObject())
        for (GameObject* y = b; y; y = y->ParentObject())
            if (x == y) return x;
    return nullptr;
}
}  // namespace

EventSystem* EventSystem::Current() {
    UiModule* m = UiModule::Instance();
    return m ? m->CurrentEventSystem() : nullptr;
}

void EventSystem::Start() {
    if (firstSelectedGameObject) selected_ = firstSelectedGameObject;
}

void EventSystem::OnEnable() {
    if (UiModule* m = UiModule::Instance()) m->RegisterEventSystem(this);
}

void EventSystem::OnDisable() {
    // Pointers are released while this system is still registered, so the up, end-drag and exit
    // handlers run before it is withdrawn.
    ReleaseAll();
    if (UiModule* m = UiModule::Instance()) m->UnregisterEventSystem(this);
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    results.clear();
    UiModule* m = UiModule::Instance();
    if (!m) return;
    for (BaseRaycaster* r : m->Raycasters())
        if (r->IsActiveAndEnabled()) r->Raycast(data, results);
    // The stable sort leaves full ties in the order the ray casters reported them.
    std::stable_sort(results.begin(), results.end(), Earlier);
}

void EventSystem::RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results) const {
    PointerEventData data;
    data.position = screenPoint;
    RaycastAll(data, results);
}

// False for an unknown pointer. ProcessMouse moves the hover of pointer 0 only, so the other two
// mouse buttons do not report one.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second->pointerEnter.Get() != nullptr;
}

PointerEventData* EventSystem::GetPointerData(int pointerId) {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.get();
}

PointerEventData& EventSystem::Pointer(int id, bool& created) {
    auto& slot = pointers_[id];
    created = !slot;
    if (!slot) {
        // Each pointer has its own allocation, so a reference such as left in ProcessMouse stays
        // valid when further pointers are added.
        slot = std::make_unique<PointerEventData>();
        slot->pointerId = id;
    }
    return *slot;
}

RaycastResult EventSystem::FirstHit(const PointerEventData& data) const {
    std::vector<RaycastResult> hits;
    RaycastAll(data, hits);
    for (const RaycastResult& r : hits)
        if (r.IsValid()) return r;
    return {};
}

void EventSystem::Update() {
    // Data retired by ReleaseAll can go now: the handlers that were running at that time have
    // returned.
    retired_.clear();
    const bool touch = Input::TouchSupported();
    // Mouse buttons and fingers share the ids from 0 up, so state from one mode must not carry
    // over into the other.
    if (touch != touchMode_) {
        ReleaseAll();
        touchMode_ = touch;
    }
    touch ? ProcessTouches() : ProcessMouse();
}

void EventSystem::ProcessMouse() {
    bool created = false;
    PointerEventData& left = Pointer(0, created);
    const Vector2 pos = Input::MousePosition();
    // A new pointer has no earlier position; without this, a mouse first seen at (500, 300) would
    // report that whole distance as movement.
    left.delta = created ? Vector2{} : pos - left.position;
    left.position = pos;
    left.scrollDelta = Input::MouseScrollDelta();
    left.button = InputButton::Left;
    // One ray cast serves all three buttons, since they share the position.
    left.pointerCurrentRaycast = FirstHit(left);
    for (int b = 0; b < 3; ++b) {
        PointerEventData& data = b == 0 ? left : Pointer(b, created);
        if (b > 0) {
            data.delta = left.delta;
            data.position = pos;
            data.button = static_cast<InputButton>(b);
            data.pointerCurrentRaycast = left.pointerCurrentRaycast;
        }
        data.Reset();
        ProcessPress(data, Input::GetMouseButtonDown(b), Input::GetMouseButtonUp(b), false);
        if (b == 0) ProcessMove(data);
        if (Input::GetMouseButton(b)) ProcessDrag(data);
    }
    if (left.scrollDelta.SqrMagnitude() > 0)
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(left.pointerCurrentRaycast.gameObject.Get(), left,
                                                        &IScrollHandler::OnScroll);
}

void EventSystem::ProcessTouches() {
    for (const Touch& t : Input::Touches()) {
        bool created = false;
        PointerEventData& data = Pointer(t.fingerId, created);
        const bool pressed = t.phase == TouchPhase::Began;
        const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A finger that has just landed has not moved, even if data for its id is still there.
        data.delta = created || pressed ? Vector2{} : t.position - data.position;
        data.position = t.position;
        data.button = InputButton::Left;
        data.Reset();
        data.pointerCurrentRaycast = FirstHit(data);
        ProcessPress(data, pressed, released, true);
        if (!released) {
            ProcessMove(data);
            ProcessDrag(data);
        } else {
            // Erasing by id does no harm if a handler has already released this pointer. The next
            // finger with the id starts from fresh data.
            pointers_.erase(t.fingerId);
        }
    }
}

// A press and a release in the same frame are both handled, press first, so a very quick tap still
// clicks.
void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released, bool touch) {
    GameObject* current = data.pointerCurrentRaycast.gameObject.Get();
    if (pressed) {
        data.eligibleForClick = true;
        // With no movement, ProcessDrag does nothing in the frame of the press.
        data.delta = {};
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        // A finger does not hover before it lands, so the enter events are sent here, ahead of the
        // down event.
        if (touch && data.pointerEnter.Get() != current) HandleEnterExit(data, current);
        GameObject* pressedGo = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            current, data, &IPointerDownHandler::OnPointerDown);
        // Without a down handler the nearest click handler takes the press, so an object that only
        // handles clicks can still be clicked.
        if (!pressedGo) pressedGo = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
        const float now = Time::UnscaledTime();
        if (pressedGo && pressedGo == data.lastPress.Get()) {
            // The time runs from the previous press on the same object: presses at 1.0, 1.2 and
            // 1.6 seconds count 1, 2 and 1, the last gap being 0.4.
            data.clickCount = now - data.clickTime < kDoubleClickTime ? data.clickCount + 1 : 1;
        } else {
            data.clickCount = 1;
        }
        data.clickTime = now;
        data.pointerPress = pressedGo;
        data.lastPress = pressedGo;
        data.rawPointerPress = current;
        // Searched for separately from the press target, so a press on a child can drag an
        // ancestor.
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
        if (GameObject* drag = data.pointerDrag.Get())
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                drag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
    if (released) {
        if (GameObject* press = data.pointerPress.Get())
            ExecuteEvents::Execute<IPointerUpHandler>(press, data, &IPointerUpHandler::OnPointerUp);
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
        // Fetched again because the up handler may have destroyed the object. A click needs the
        // release to find the same object that took the press.
        GameObject* press = data.pointerPress.Get();
        if (press && press == clickHandler && data.eligibleForClick) {
            ExecuteEvents::Execute<IPointerClickHandler>(press, data, &IPointerClickHandler::OnPointerClick);
        } else if (data.pointerDrag.Get() && data.dragging) {
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(current, data, &IDropHandler::OnDrop);
        }
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
        // Follows the drop, so the drop target is told before the dragged object hears that the
        // drag has ended.
        if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(drag, data, &IEndDragHandler::OnEndDrag);
        data.dragging = false;
        data.pointerDrag = nullptr;
        if (touch) {
            HandleEnterExit(data, nullptr);
        } else if (current != data.pointerEnter.Get() && data.pointerId == 0) {
            HandleEnterExit(data, nullptr);
            HandleEnterExit(data, current);
        }
    }
}

void EventSystem::ProcessMove(PointerEventData& data) {
    HandleEnterExit(data, data.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (!drag || !data.IsPointerMoving()) return;
    if (!data.dragging) {
        const float t = static_cast<float>(pixelDragThreshold);
        // Measured from the press point, so slow movement adds up over frames. With a threshold of
        // 10, an offset of (6, 8) gives 100 against 100 and starts the drag.
        if (!data.useDragThreshold || (data.pressPosition - data.position).SqrMagnitude() >= t * t) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, data, &IBeginDragHandler::OnBeginDrag);
            data.dragging = true;
        }
    }
    if (!data.dragging) return;
    // If one object takes both press and drag, the press is kept, and a release over it can still
    // click.
    if (GameObject* press = data.pointerPress.Get(); press && press != drag) {
        // Dragging something else than what was pressed ends the press without a click.
        ExecuteEvents::Execute<IPointerUpHandler>(press, data, &IPointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    // The begin-drag or up handler may have destroyed the dragged object, so it is looked up
    // again.
    if ((drag = data.pointerDrag.Get()))
        ExecuteEvents::Execute<IDragHandler>(drag, data, &IDragHandler::OnDrag);
}

void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
    // With nothing new to enter, or the old object gone, everything still on the hovered list gets
    // an exit. The loop runs over a copy because handlers may change the list.
    if (!newEnter || !data.pointerEnter.Get()) {
        for (const Ref<GameObject>& h : std::vector<Ref<GameObject>>(data.hovered))
            if (GameObject* g = h.Get())
                ExecuteEvents::Execute<IPointerExitHandler>(g, data, &IPointerExitHandler::OnPointerExit);
        data.hovered.clear();
        if (!newEnter) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter.Get() == newEnter) return;
    // Shared ancestors get neither event: moving from child C to its sibling D exits C and enters
    // D, while their parent stays hovered. Moving from C to the parent only exits C.
    GameObject* root = CommonRoot(data.pointerEnter.Get(), newEnter);
    for (GameObject* t = data.pointerEnter.Get(); t && t != root; t = t->ParentObject()) {
        ExecuteEvents::Execute<IPointerExitHandler>(t, data, &IPointerExitHandler::OnPointerExit);
        std::erase(data.hovered, Ref<GameObject>(t));
    }
    // Set before the enter events, so handlers that ask what the pointer is over get the new
    // object.
    data.pointerEnter = newEnter;
    for (GameObject* t = newEnter; t && t != root; t = t->ParentObject()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(t, data, &IPointerEnterHandler::OnPointerEnter);
        data.hovered.push_back(t);
    }
}

// Ends every pointer with up, end-drag and exit events but no click or drop, since nothing was
// really released over a target.
void EventSystem::ReleaseAll() {
    // A handler may release again (disabling the system from its up event): take the pointers first.
    auto pointers = std::move(pointers_);
    // A moved-from map is not guaranteed to be empty, and a nested call must find no pointers
    // here.
    pointers_.clear();
    for (auto& [id, p] : pointers) {
        PointerEventData& data = *p;
        if (GameObject* press = data.pointerPress.Get())
            ExecuteEvents::Execute<IPointerUpHandler>(press, data, &IPointerUpHandler::OnPointerUp);
        if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(drag, data, &IEndDragHandler::OnEndDrag);
        HandleEnterExit(data, nullptr);
    }
    // A pointer released from inside a handler may still be in use up the stack: free it next frame.
    for (auto& [id, p] : pointers) retired_.push_back(std::move(p));
}

}  // namespace engine
