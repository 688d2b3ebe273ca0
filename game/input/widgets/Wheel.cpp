/*
 * Turns circular finger motion into an angle and writes that angle, over full lock, to a virtual
 * axis. A press moves the wheel so that its rim lies under the finger, and Drag then adds up the
 * changes of the finger's angle around that centre. TurnWheel rotates the image each physics step
 * and unwinds the angle once the finger is up. Start must have measured the wheel before a press
 * can place it.
 */
#include "game/input/widgets/Wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/RectTransform.h"

namespace DunorGame::InputSystem {

using engine::Vector3;

namespace {

constexpr float kRadToDeg = 57.29577951308232f;

}  // namespace

void Wheel::OnEnable() {
    registered_ = horizontalAxisName;
    engine::VirtualInput::RegisterAxis(registered_, true);
    _isSteering = false;
}

void Wheel::OnDisable() {
    engine::VirtualInput::UnregisterAxis(registered_);
}

void Wheel::Start() {
    wheel_ = WheelImage ? dynamic_cast<engine::RectTransform*>(WheelImage->GetTransform()) : nullptr;
    if (!wheel_) return;
    _startPos = _wheelStartPos = wheel_->Position();
    // World units per local unit, measured by a move of (1, 1, 1).
    const Vector3 local = wheel_->LocalPosition();
    wheel_->SetPosition(_wheelStartPos + Vector3::One());
    const float change = (wheel_->LocalPosition() - local).Magnitude();
    wheel_->SetPosition(_wheelStartPos);
    // If the parents scale by 2, the move changes the local position by 0.5 per axis, so the ratio
    // is 1.732 / 0.866 = 2 and a local height of 200 gives a radius of 200.
    const float scale = change > 0 ? Vector3::One().Magnitude() / change : 1.0f;
    _wheelRadius = wheel_->GetRect().height * 0.5f * scale;
}

void Wheel::OnPointerDown(engine::PointerEventData& e) {
    const Vector3 press{e.position.x, e.position.y, 0.0f};
    const Vector3 u = (press - _startPos).Normalized();
    // The centre goes one radius short of the finger, on the line from the resting place: rest
    // (100, 100), radius 50 and a press at (200, 100) put it at (150, 100).
    _tempWheelPos = press - u * _wheelRadius;
    if (wheel_) wheel_->SetPosition(_tempWheelPos);
    Drag(e.position);
}

void Wheel::OnDrag(engine::PointerEventData& e) {
    Drag(e.position);
}

void Wheel::Drag(const engine::Vector2& pointer) {
    const Vector3 u = (Vector3{pointer.x, pointer.y, 0.0f} - _tempWheelPos).Normalized();
    // A finger on the centre has no direction: the step would be 0/0.
    if (u == Vector3::Zero()) return;
    const float a = std::atan(u.y / u.x) * kRadToDeg;
    if (!std::isfinite(a)) return;
    if (!_isSteering) {
        _isSteering = true;
        // The first angle after a press becomes the reference, so the press itself turns nothing.
        _angleNew = a;
    }
    const float previous = _angleNew;
    // Updated even when the difference is dropped below. Going from 80 to 100 degrees reads as 80
    // to -80; the jump of -160 is skipped and the next step counts from -80.
    _angleNew = a;
    // Crossing the vertical flips atan by 180 degrees: that jump is not a turn.
    if (std::fabs(a - previous) <= 90.0f) _currWheelAngle += a - previous;
    _currWheelAngle = std::clamp(_currWheelAngle, -MaxMinRotationAngle, MaxMinRotationAngle);
    UpdateVirtualAxes(_currWheelAngle);
}

void Wheel::OnPointerUp(engine::PointerEventData&) {
    _isSteering = false;
    GetTransform()->SetPosition(_startPos);
    if (wheel_) wheel_->SetPosition(_wheelStartPos);
}

void Wheel::TurnWheel() {
    if (!_isSteering && _currWheelAngle != 0.0f) {
        // The share of the remaining angle removed per step: 0.02 s at smoothness 1 takes 90
        // degrees to 88.2. The cap at 1 stops a long step from swinging past the centre.
        const float t = std::clamp(engine::Time::DeltaTime() * WheelMoveSmoothness, 0.0f, 1.0f);
        _currWheelAngle += (0.0f - _currWheelAngle) * t;
        UpdateVirtualAxes(_currWheelAngle);
    }
    if (wheel_) wheel_->SetLocalRotation(engine::Quaternion::Euler(0, 0, _currWheelAngle));
}

void Wheel::UpdateVirtualAxes(float angle) {
    // With a lock of 540, an angle of 270 gives 0.5. A lock of zero would divide by zero, so the
    // axis is then left as it was.
    if (MaxMinRotationAngle != 0.0f) engine::VirtualInput::SetAxis(registered_, angle / MaxMinRotationAngle);
}

void Wheel::Register(engine::TypeRegistry& r) {
    r.Type<Wheel>("DunorGame.InputSystem.Wheel")
        .Base<engine::Behaviour>()
        .Field("WheelImage", &Wheel::WheelImage)
        .Field("MaxMinRotationAngle", &Wheel::MaxMinRotationAngle)
        .Field("WheelMoveSmoothness", &Wheel::WheelMoveSmoothness)
        .Field("horizontalAxisName", &Wheel::horizontalAxisName);
}

}  // namespace DunorGame::InputSystem
