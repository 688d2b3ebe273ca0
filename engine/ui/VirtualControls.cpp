/*
 * Turns pointer events on on-screen controls into the named axes and buttons of VirtualInput. The
 * stick and the pad register their axes when enabled, follow the pointer that pressed them and
 * unregister when disabled. The stick writes its axes straight from the drag event, while the
 * pad's drag event only stores the position and Update writes the axes once per frame. The button
 * passes presses and releases on under its name.
 */
#include "engine/ui/VirtualControls.h"

#include <algorithm>

#include "engine/input/VirtualInput.h"

namespace engine {

void VirtualJoystick::OnEnable() {
    start_ = GetTransform()->Position();
    if (UseX()) VirtualInput::RegisterAxis(horizontalAxisName);
    if (UseY()) VirtualInput::RegisterAxis(verticalAxisName);
}

void VirtualJoystick::OnDisable() {
    // A stick disabled in mid-drag returns to rest here; with dragging_ cleared, a late drag or
    // release is ignored.
    if (dragging_) GetTransform()->SetPosition(start_);
    dragging_ = false;
    if (UseX()) VirtualInput::UnregisterAxis(horizontalAxisName);
    if (UseY()) VirtualInput::UnregisterAxis(verticalAxisName);
}

void VirtualJoystick::Write(const Vector3& position) {
    // A range of zero or less is replaced by 1, so the division below stays defined.
    const float range = movementRange > 0 ? static_cast<float>(movementRange) : 1.0f;
    if (UseX()) VirtualInput::SetAxis(horizontalAxisName, (position.x - start_.x) / range);
    if (UseY()) VirtualInput::SetAxis(verticalAxisName, (position.y - start_.y) / range);
}

void VirtualJoystick::OnPointerDown(PointerEventData& e) {
    // A second finger is ignored while the first one holds the stick.
    if (dragging_) return;
    // The rest place is where the stick is when first touched (layout may have moved it since).
    start_ = GetTransform()->Position();
    dragging_ = true;
    pointer_ = e.pointerId;
}

void VirtualJoystick::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.pointerId != pointer_) return;
    Vector3 offset;
    const int range = movementRange;
    // Whole pixels, each axis held to the range on its own.
    if (UseX())
        offset.x = static_cast<float>(std::clamp(static_cast<int>(e.position.x - start_.x), -range, range));
    if (UseY())
        offset.y = static_cast<float>(std::clamp(static_cast<int>(e.position.y - start_.y), -range, range));
    // With range 100 and a rest x of 200, a pointer at 237.8 gives offset 37 and axis 0.37; one at
    // 350 is held to 100 and gives 1. An axis not in use keeps its rest coordinate.
    const Vector3 p{start_.x + offset.x, start_.y + offset.y, start_.z};
    GetTransform()->SetPosition(p);
    Write(p);
}

void VirtualJoystick::OnPointerUp(PointerEventData& e) {
    if (!dragging_ || e.pointerId != pointer_) return;
    dragging_ = false;
    pointer_ = -1;
    GetTransform()->SetPosition(start_);
    Write(start_);
}

void TouchPad::OnEnable() {
    if (axesToUse != AxisOption::OnlyVertical) VirtualInput::RegisterAxis(horizontalAxisName);
    if (axesToUse != AxisOption::OnlyHorizontal) VirtualInput::RegisterAxis(verticalAxisName);
}

void TouchPad::OnDisable() {
    dragging_ = false;
    if (axesToUse != AxisOption::OnlyVertical) VirtualInput::UnregisterAxis(horizontalAxisName);
    if (axesToUse != AxisOption::OnlyHorizontal) VirtualInput::UnregisterAxis(verticalAxisName);
}

void TouchPad::Write(float x, float y) {
    if (axesToUse != AxisOption::OnlyVertical) VirtualInput::SetAxis(horizontalAxisName, x);
    if (axesToUse != AxisOption::OnlyHorizontal) VirtualInput::SetAxis(verticalAxisName, y);
}

void TouchPad::OnPointerDown(PointerEventData& e) {
    dragging_ = true;
    pointer_ = e.pointerId;
    // All three points start at the press, so a swipe begins with no movement.
    center_ = previous_ = current_ = e.position;
}

void TouchPad::OnDrag(PointerEventData& e) {
    if (dragging_ && e.pointerId == pointer_) current_ = e.position;
}

void TouchPad::OnPointerUp(PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    dragging_ = false;
    pointer_ = -1;
    // Update writes nothing once dragging_ is false, so the axes must be zeroed here.
    Write(0, 0);
}

void TouchPad::Update() {
    if (!dragging_) return;
    // Swipe takes the pixels moved since the last Update, however many drag events came between.
    // The other styles take a unit direction: a pointer (3, 4) from the press gives (0.6, 0.8),
    // and so does one at (6, 8).
    const Vector2 d =
        controlStyle == TouchPadStyle::Swipe ? current_ - previous_ : (current_ - center_).Normalized();
    previous_ = current_;
    Write(d.x * Xsensitivity, d.y * Ysensitivity);
}

void ButtonHandler::OnEnable() {
    // The name is copied so that OnDisable unregisters the one registered here even if Name
    // changes meanwhile.
    registered_ = Name;
    VirtualInput::RegisterButton(registered_);
}

void ButtonHandler::OnDisable() {
    // A button still held is released first, while its registration stands.
    if (down_) SetUpState();
    VirtualInput::UnregisterButton(registered_);
}

void ButtonHandler::SetDownState() {
    down_ = true;
    VirtualInput::SetButtonDown(Name);
}

void ButtonHandler::SetUpState() {
    down_ = false;
    VirtualInput::SetButtonUp(Name);
}

void ButtonHandler::SetAxisPositiveState() {
    VirtualInput::SetAxisPositive(Name);
}
void ButtonHandler::SetAxisNeutralState() {
    VirtualInput::SetAxisZero(Name);
}
void ButtonHandler::SetAxisNegativeState() {
    VirtualInput::SetAxisNegative(Name);
}

void ButtonHandler::OnPointerDown(PointerEventData&) {
    SetDownState();
}
void ButtonHandler::OnPointerUp(PointerEventData&) {
    SetUpState();
}

}  // namespace engine
