/*
 * Fills the typed input slots for the first-person, orbit, role-play and strategy sources. Each
 * UpdateInput reads named axes and buttons through InputWrapper, and some keys, touches and the
 * mouse position from engine::Input, then writes through SetInput. A later write to an enabled
 * slot replaces an earlier one, so the order of the calls decides which device wins.
 * InputWrapper::Mobile chooses between pointer and gesture handling in all but the first-person
 * source. Filters and timers belong to the source object and carry over between updates.
 */
#include "game/input/manager/DemoInputs.h"

#include <limits>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/input/manager/InputManager.h"
#include "game/input/manager/InputWrapper.h"

namespace DunorGame::InputSystem {

using engine::Vector2;

namespace {

bool FilterInputSet() {
    // HasInstance is tested first, so Instance() is asked only when a manager exists.
    return InputManager::HasInstance() && InputManager::Instance()->FilterInput;
}

// The mouse axis a rotation direction names, negated for the negative members.
float MouseRotation(MousePanRotDirection d) {
    // Relies on the numeric values of the enum: 1 and -1 choose "Mouse X", other values "Mouse Y",
    // and the sign gives the direction. For -1 and a "Mouse X" reading of 0.3 the result is -0.3.
    const int v = static_cast<int>(d);
    const float axis = InputWrapper::GetAxis(v == 1 || v == -1 ? "Mouse X" : "Mouse Y");
    return v < 0 ? -axis : axis;
}

}  // namespace

void FPSInput::UpdateInput(InputArray& inputs) {
    SetInput(inputs, InputType::Rotate, LookInput());
    padFilter.AddSample({InputWrapper::GetAxis("Horizontal"), InputWrapper::GetAxis("Vertical")});
    SetInput(inputs, InputType::Move, padFilter.GetValue());
    // The same name is tried as a button and as an axis, and the axis counts as pressed only above
    // 0.5, so a reading of exactly 0.5 does not. Fire below follows the same rule.
    SetInput(inputs, InputType::Aim,
             InputWrapper::GetButton("Aim") || InputWrapper::GetAxis("Aim") > 0.5f || AlwaysAim);
    SetInput(inputs, InputType::Fire,
             InputWrapper::GetButton("Fire") || InputWrapper::GetAxis("Fire") > 0.5f);
    SetInput(inputs, InputType::Crouch,
             engine::Input::GetKey(engine::KeyCode::C) || InputWrapper::GetButton("Crouch"));
    SetInput(inputs, InputType::Walk, InputWrapper::GetButton("Walk"));
    SetInput(inputs, InputType::Jump, InputWrapper::GetButton("Jump"));
    SetInput(inputs, InputType::Sprint, InputWrapper::GetButton("Sprint"));
}

void OrbitInput::UpdateInput(InputArray& inputs) {
    const Vector2 mouse = engine::Input::MousePosition();
    // Sampled even when the filtered value is not used, so the filter already has recent positions
    // when FilterInput is switched on.
    mouseFilter.AddSample(mouse);
    if (!InputWrapper::Mobile) {
        const Vector2 p = FilterInputSet() ? mouseFilter.GetValue() : mouse;
        if (InputWrapper::GetButton("Pan")) SetInput(inputs, InputType::Pan, p);
        const float zoom = InputWrapper::GetAxis("Mouse ScrollWheel");
        // Writing marks a slot valid, so a resting wheel or stick writes nothing and the slot
        // keeps the state it had before this update.
        if (!IsZero(zoom)) SetInput(inputs, InputType::Zoom, zoom);
        const Vector2 stick = RightStick();
        if (!AtRest(stick)) SetInput(inputs, InputType::Rotate, stick);
        // Comes after the stick on purpose of order: while mouse button 1 is held, the mouse axes
        // replace a stick value written just above.
        if (engine::Input::GetMouseButton(1))
            SetInput(inputs, InputType::Rotate,
                     Vector2{InputWrapper::GetAxis("Mouse X"), InputWrapper::GetAxis("Mouse Y")});
        // Written on every update, as false while R is up, so the double-click check has to follow
        // it to be able to set true.
        SetInput(inputs, InputType::Reset, engine::Input::GetKey(engine::KeyCode::R));
        doubleClickTimeout += engine::Time::DeltaTime();
        if (engine::Input::GetMouseButtonDown(2)) {
            // The timer holds the time since the previous press of button 2: presses 0.2 apart
            // compare about 0.2 with the limit. It must be cleared after the comparison, or each
            // press would compare 0.
            if (doubleClickTimeout < InputManager::DoubleClickTimeout)
                SetInput(inputs, InputType::Reset, true);
            doubleClickTimeout = 0;
        }
        padFilter.AddSample({InputWrapper::GetAxis("Horizontal"), InputWrapper::GetAxis("Vertical")});
        SetInput(inputs, InputType::Move, padFilter.GetValue());
        return;
    }
    const Vector2 pan = InputWrapper::GetPan("Pan");
    // A pan ends the update, so zoom and rotation gestures are not read while it lasts.
    if (pan != Vector2{}) {
        SetInput(inputs, InputType::Pan, pan);
        return;
    }
    const float zoom = InputWrapper::GetZoom("Zoom");
    if (!IsZero(zoom)) SetInput(inputs, InputType::Zoom, zoom);
    const float rotation = InputWrapper::GetRotation("Rotate");
    // The gesture gives a single number, stored in x with y at zero. The stick is only a fallback
    // for when there is no such gesture.
    if (!IsZero(rotation)) {
        SetInput(inputs, InputType::Rotate, Vector2{rotation, 0});
    } else if (const Vector2 stick = RightStick(); !AtRest(stick)) {
        SetInput(inputs, InputType::Rotate, stick);
    }
}

namespace {

// The mouse rotation and the zoom that the role-play and the strategy sources share.
void RotatePanAndZoom(InputArray& inputs, MousePanRotDirection direction) {
    // The result always goes into x, even when the direction reads the vertical mouse axis.
    if (InputWrapper::GetButton("RotatePan"))
        GameInput::SetInput(inputs, InputType::Rotate, Vector2{MouseRotation(direction), 0});
    const float wheel = InputWrapper::GetAxis("Mouse ScrollWheel");
    // Opposite axes cancel out: ZoomIn 1 and ZoomOut 0 give 0.1, both at 1 give 0. The keys count
    // only while the wheel is still.
    const float keys = (InputWrapper::GetAxis("ZoomIn") - InputWrapper::GetAxis("ZoomOut")) * 0.1f;
    if (wheel != 0)
        GameInput::SetInput(inputs, InputType::Zoom, wheel);
    else if (keys != 0)
        GameInput::SetInput(inputs, InputType::Zoom, keys);
}

// The right stick, else the rotate buttons.
void PlatformRotation(InputArray& inputs) {
    const Vector2 stick{InputWrapper::GetAxis("Horizontal_R"), InputWrapper::GetAxis("Vertical_R")};
    // Left alone gives 1, right alone -1, and both or neither 0, which writes nothing.
    const float k = (InputWrapper::GetButton("RotateLeft") ? 1.0f : 0.0f) -
                    (InputWrapper::GetButton("RotateRight") ? 1.0f : 0.0f);
    if (stick.SqrMagnitude() > std::numeric_limits<float>::denorm_min())
        GameInput::SetInput(inputs, InputType::Rotate, stick);
    else if (k != 0)
        GameInput::SetInput(inputs, InputType::Rotate, Vector2{k, 0});
}

void MobileZoomAndRotation(InputArray& inputs) {
    const float zoom = InputWrapper::GetZoom("Zoom");
    // A gesture at zero is not written, so a zoom or rotation already set by RotatePanAndZoom
    // stays in place.
    if (zoom != 0) GameInput::SetInput(inputs, InputType::Zoom, zoom);
    const float rotation = InputWrapper::GetRotation("Rotate");
    if (rotation != 0) GameInput::SetInput(inputs, InputType::Rotate, Vector2{rotation, 0});
}

}  // namespace

void RPGInput::UpdateInput(InputArray& inputs) {
    const Vector2 mouse = engine::Input::MousePosition();
    mouseFilter.AddSample(mouse);
    // Runs before the platform's own handling, so a stick, rotate button or gesture read below
    // replaces the mouse rotation.
    RotatePanAndZoom(inputs, MouseRotateDirection);
    if (InputWrapper::Mobile)
        MobileZoomAndRotation(inputs);
    else
        PlatformRotation(inputs);
    SetInput(inputs, InputType::Reset, engine::Input::GetKey(engine::KeyCode::R));
    SetInput(inputs, InputType::Jump, InputWrapper::GetButton("Jump"));
    // Waypoint and stick movement exclude each other here: in waypoint mode the Move slot is not
    // written and padFilter gets no samples.
    if (MoveOption == MoveMethod::Waypoint) {
        engine::Vector3 pos;
        // The ray is cast only while the button is down, and again on each update, so the target
        // follows the pointer as long as it is held.
        if (InputWrapper::GetButton("Waypoint") && FindWaypointPosition(mouse, pos))
            SetInput(inputs, InputType::WaypointPos, pos);
    } else {
        padFilter.AddSample({InputWrapper::GetAxis("Horizontal"), InputWrapper::GetAxis("Vertical")});
        SetInput(inputs, InputType::Move, padFilter.GetValue());
    }
}

void RTSInput::UpdateInput(InputArray& inputs) {
    const Vector2 mouse = engine::Input::MousePosition();
    Vector2 p = mouse;
    if (InputWrapper::Mobile) {
        if (engine::Input::TouchCount() > 0) p = engine::Input::GetTouch(0).position;
    } else {
        mouseFilter.AddSample(mouse);
        if (FilterInputSet()) p = mouseFilter.GetValue();
    }
    RotatePanAndZoom(inputs, MouseRotateDirection);
    if (!InputWrapper::Mobile) {
        if (InputWrapper::GetButton("Pan")) {
            // Held time adds up over updates: with steps of 0.008 the first gives 0.008 and writes
            // nothing, the second gives 0.016 and starts the pan. Letting go sets it back to zero.
            panTimeout_ += engine::Time::DeltaTime();
            // A click is not a pan: it must be held a moment first.
            if (panTimeout_ > 0.01f) SetInput(inputs, InputType::Pan, p);
        } else {
            panTimeout_ = 0;
        }
        PlatformRotation(inputs);
    } else {
        const Vector2 pan = InputWrapper::GetPan("Pan");
        // A pan suppresses the gesture zoom and rotation, but RotatePanAndZoom has already run by
        // this point.
        if (pan != Vector2{})
            SetInput(inputs, InputType::Pan, pan);
        else
            MobileZoomAndRotation(inputs);
    }
    SetInput(inputs, InputType::Reset, engine::Input::GetKey(engine::KeyCode::R));
    padFilter.AddSample({InputWrapper::GetAxis("Horizontal"), InputWrapper::GetAxis("Vertical")});
    SetInput(inputs, InputType::Move, padFilter.GetValue());
    SetInput(inputs, InputType::Jump, InputWrapper::GetButton("Jump"));
    engine::Vector3 pos;
    // Reacts to the release, not to the holding as RPGInput does, so one press gives at most one
    // target. It uses the raw mouse position, not the filtered one.
    if (InputWrapper::GetButtonUp("Waypoint") && FindWaypointPosition(mouse, pos))
        SetInput(inputs, InputType::WaypointPos, pos);
}

void FPSInput::Register(engine::TypeRegistry& r) {
    r.Type<FPSInput>("DunorGame.InputSystem.FPSInput")
        .Base<GameInput>()
        .Field("AlwaysAim", &FPSInput::AlwaysAim);
}

void OrbitInput::Register(engine::TypeRegistry& r) {
    r.Type<OrbitInput>("DunorGame.InputSystem.OrbitInput").Base<GameInput>();
}

// Also registers MousePanRotDirection, which the MouseRotateDirection field of RTSInput uses as
// well.
void RPGInput::Register(engine::TypeRegistry& r) {
    r.Enum<MousePanRotDirection>("DunorGame.InputSystem.MousePanRotDirection",
                                 {{"Horizontal_R", MousePanRotDirection::Horizontal_R},
                                  {"Horizontal_L", MousePanRotDirection::Horizontal_L},
                                  {"Vertical_U", MousePanRotDirection::Vertical_U},
                                  {"Vertical_D", MousePanRotDirection::Vertical_D}});
    r.Enum<MoveMethod>("DunorGame.InputSystem.MoveMethod",
                       {{"Waypoint", MoveMethod::Waypoint}, {"Stick", MoveMethod::Stick}});
    r.Type<RPGInput>("DunorGame.InputSystem.RPGInput")
        .Base<GameInput>()
        .Field("MouseRotateDirection", &RPGInput::MouseRotateDirection)
        .Field("MoveOption", &RPGInput::MoveOption);
}

void RTSInput::Register(engine::TypeRegistry& r) {
    r.Type<RTSInput>("DunorGame.InputSystem.RTSInput")
        .Base<GameInput>()
        .Field("MouseRotateDirection", &RTSInput::MouseRotateDirection);
}

}  // namespace DunorGame::InputSystem
