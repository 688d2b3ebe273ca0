/*
 * Drives up to two virtual axes from one finger, as a stick, a pad or both. Enabling picks and
 * registers the axes; a press stores the finger's id and moves thumb and base under it; while
 * dragging, Update reads that finger's position and writes the axes. Release, run on pointer-up
 * and on disable, puts the graphics back where Awake found them and zeroes the axes.
 */
#include "game/input/widgets/JoyPad.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/data/Device.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/RectTransform.h"

namespace DunorGame::InputSystem {

using engine::Vector3;
using engine::VirtualInput;

namespace {

// Gives null for an empty reference and for an object whose transform is not a RectTransform, so
// callers test the result before use.
engine::RectTransform* RectOf(const engine::Ref<engine::GameObject>& go) {
    return go ? dynamic_cast<engine::RectTransform*>(go->GetTransform()) : nullptr;
}

Vector3 Flat(const engine::Vector2& p) {
    return {p.x, p.y, 0.0f};
}

}  // namespace

void JoyPad::Awake() {
    // The resting positions are taken once; a second pass could record a thumb that a finger has
    // already moved.
    if (startsTaken_) return;
    thumb_ = RectOf(Thumb);
    base_ = RectOf(Base);
    if (thumb_) thumbStart_ = thumb_->AnchoredPosition();
    if (base_) baseStart_ = base_->AnchoredPosition();
    startsTaken_ = true;
}

void JoyPad::FirstFrameStep() {
    // Zero stands for "no position yet", so a press that came before this step keeps its own
    // starting point.
    if (onDownPosition_ == Vector3::Zero() && thumb_) {
        onDownPosition_ = thumb_->Position();
        previousTouchPos_ = onDownPosition_;
    }
}

void JoyPad::OnEnable() {
    useX_ = AxesToUse == engine::AxisOption::Both || AxesToUse == engine::AxisOption::OnlyHorizontal;
    useY_ = AxesToUse == engine::AxisOption::Both || AxesToUse == engine::AxisOption::OnlyVertical;
    // Remember what was registered, so that a rename while enabled cannot leak a registration.
    registeredX_ = useX_ ? HorizontalAxisName : std::string();
    registeredY_ = useY_ ? VerticalAxisName : std::string();
    if (useX_) VirtualInput::RegisterAxis(registeredX_, false);
    if (useY_) VirtualInput::RegisterAxis(registeredY_, false);
    maxScreenSide_ = static_cast<float>(std::max(engine::Screen::Width(), engine::Screen::Height()));
    // The Look style divides by this side, so it must not be zero.
    if (maxScreenSide_ <= 0) maxScreenSide_ = 1.0f;
}

void JoyPad::OnDisable() {
    // Must come before the names are cleared: Release writes zero to the axes through them.
    Release();
    if (!registeredX_.empty()) VirtualInput::UnregisterAxis(registeredX_);
    if (!registeredY_.empty()) VirtualInput::UnregisterAxis(registeredY_);
    registeredX_.clear();
    registeredY_.clear();
}

void JoyPad::ResetJoypadPosition() {
    if (thumb_) thumb_->SetAnchoredPosition(thumbStart_);
    if (base_) base_->SetAnchoredPosition(baseStart_);
}

void JoyPad::OnPointerDown(engine::PointerEventData& e) {
    const Vector3 p = Flat(e.position);
    if (thumb_) thumb_->SetPosition(p);
    if (base_) base_->SetPosition(p);
    dragging_ = true;
    id_ = e.pointerId;
    lastInputPos_ = p;
    // Absolute keeps measuring from the thumb's resting place.
    if (PadControlStyle != ControlStyle::Absolute) {
        onDownPosition_ = p;
        previousTouchPos_ = p;
    }
}

void JoyPad::OnPointerUp(engine::PointerEventData&) {
    Release();
}

// Safe to repeat in any state: it writes fixed values and depends on no press having happened.
void JoyPad::Release() {
    ResetJoypadPosition();
    id_ = -1;
    dragging_ = false;
    UpdateVirtualAxes(Vector3::Zero());
}

void JoyPad::UpdateVirtualAxes(const Vector3& value) {
    // The names are empty once the pad is disabled, so a pointer-up that arrives after that, as
    // LookControlsSwitcher sends it, writes to no axis.
    if (useX_ && !registeredX_.empty()) VirtualInput::SetAxis(registeredX_, value.x);
    if (useY_ && !registeredY_.empty()) VirtualInput::SetAxis(registeredY_, value.y);
}

Vector3 JoyPad::GetInputPosition() {
    if (id_ == -1) return lastInputPos_;
    for (const engine::Touch& t : engine::Input::Touches())
        if (t.fingerId == id_) {
            lastInputPos_ = Flat(t.position);
            break;
        }
    return lastInputPos_;
}

// With a maximum of 100 and a dead zone of 0.2, a subject of 60 gives (60 - 20) / 0.8 = 50, 10
// gives 0 and -100 gives -100. The division stretches what is left so that full deflection still
// reaches the maximum.
float JoyPad::ClampTwoSided(float subject, float maximum, float deadZone) {
    const float magnitude =
        std::clamp(std::fabs(subject) - deadZone * maximum, 0.0f, (1 - deadZone) * maximum);
    return std::copysign(magnitude, subject) / (1 - deadZone);
}

Vector3 JoyPad::GetJoyValue(const Vector3& offset) const {
    const float r = static_cast<float>(MovementRange);
    const float l = JoySensitivityLimit;
    // Written as a negated condition so that a NaN limit is refused too; a limit of 1 would divide
    // by zero in ClampTwoSided.
    if (!(l >= 0 && l < 1 && r > 0)) return Vector3::Zero();
    return {ClampTwoSided(offset.x, r, l) / r, ClampTwoSided(offset.y, r, l) / r, 0.0f};
}

void JoyPad::Update() {
    if (!dragging_ || !(UseJoy || UsePad)) return;
    const Vector3 p = GetInputPosition();
    Vector3 offset;
    if (thumb_ && base_) {
        const Vector3 basePos = base_->Position();
        // An axis not in use takes the base's coordinate, so the finger moves the thumb along the
        // used axes alone.
        thumb_->SetPosition({useX_ ? p.x : basePos.x, useY_ ? p.y : basePos.y, 0.0f});
        offset = thumb_->LocalPosition() - base_->LocalPosition();
        const float range = static_cast<float>(MovementRange);
        const float length = offset.Magnitude();
        // The base is towed to stay one range behind the thumb: with a range of 100 and an offset
        // of 150 it moves 50 towards the finger. The offset itself stays 150, and ClampTwoSided
        // later caps it to a full deflection.
        if (length > range && range > 0) {
            Vector3 local = thumb_->LocalPosition() - offset / length * range;
            const float w = static_cast<float>(engine::Screen::Width());
            const float h = static_cast<float>(engine::Screen::Height());
            // Pixels from the screen's bottom-right corner, where the pads' frames sit; on a
            // screen narrower than two ranges the lower bound wins.
            local.x = std::max(-(w - range), std::min(local.x, -range));
            // On a screen 1080 pixels high with a range of 100, y stays between 100 and 980.
            local.y = std::max(range, std::min(local.y, h - range));
            base_->SetLocalPosition(local);
        }
    }
    if (UsePad) {
        Vector3 d;
        switch (PadControlStyle) {
            case ControlStyle::Look:
                onDownPosition_ = previousTouchPos_;
                // Motion since the last Update as a fraction of the longer screen side: 96 pixels
                // on a side of 1920 give 0.05, so the speed of the finger counts.
                d = (p - previousTouchPos_) / maxScreenSide_;
                break;
            case ControlStyle::Swipe:
                onDownPosition_ = previousTouchPos_;
                // Normalizing keeps the direction of the motion and drops its length, so a fast
                // and a slow swipe give the same value.
                d = (p - previousTouchPos_).Normalized();
                break;
            default:
                // Absolute and Relative both give the direction from onDownPosition_. A press
                // moves that point for Relative and leaves it alone for Absolute.
                d = (p - onDownPosition_).Normalized();
                break;
        }
        pointerDelta_ = d;
        // Has to follow the switch, which still needs the previous frame's position.
        previousTouchPos_ = p;
        // With both modes on, a moving pad wins and a still one leaves the axes to the stick. With
        // the pad alone, zero is written as well, so the axes fall back when the finger rests.
        if (!UseJoy || d != Vector3::Zero()) {
            UpdateVirtualAxes(d * Multipler);
            return;
        }
    }
    // Reached with UseJoy on, since the pad alone returns above. The stick value lies within -1 to
    // 1 per axis before the two multipliers, which can take it further.
    const Vector3 v = GetJoyValue(offset) * JoySensitivity;
    pointerDelta_ = v;
    UpdateVirtualAxes(v * Multipler);
}

void JoyPad::Register(engine::TypeRegistry& r) {
    r.Enum<ControlStyle>("DunorGame.InputSystem.JoyPad.ControlStyle", {{"Absolute", ControlStyle::Absolute},
                                                                       {"Relative", ControlStyle::Relative},
                                                                       {"Swipe", ControlStyle::Swipe},
                                                                       {"Look", ControlStyle::Look}});
    r.Type<JoyPad>("DunorGame.InputSystem.JoyPad")
        .Base<engine::Behaviour>()
        .Field("MovementRange", &JoyPad::MovementRange)
        .Field("Thumb", &JoyPad::Thumb)
        .Field("Base", &JoyPad::Base)
        .Field("AxesToUse", &JoyPad::AxesToUse)
        .Field("HorizontalAxisName", &JoyPad::HorizontalAxisName)
        .Field("VerticalAxisName", &JoyPad::VerticalAxisName)
        .Field("PadControlStyle", &JoyPad::PadControlStyle)
        .Field("UseJoy", &JoyPad::UseJoy)
        .Field("UsePad", &JoyPad::UsePad)
        .Field("JoySensitivity", &JoyPad::JoySensitivity)
        .Field("JoySensitivityLimit", &JoyPad::JoySensitivityLimit)
        .Field("Multipler", &JoyPad::Multipler)
        .Method("ResetJoypadPosition", &JoyPad::ResetJoypadPosition);
}

}  // namespace DunorGame::InputSystem
