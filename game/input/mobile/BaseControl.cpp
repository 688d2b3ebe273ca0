/*
 * Supplies what the touch controls share: screen geometry, the choice of a touch to follow, and
 * switching an input group off while a control is held. Controls keep indices into the
 * TouchProcessor rather than pointers, and Tracked turns an index back into a touch. Touch points
 * count y from the bottom and rectangles from the top, so hit tests have to convert.
 */
#include "game/input/mobile/BaseControl.h"

#include "engine/core/Reflect.h"
#include "engine/data/Device.h"
#include "game/input/manager/InputManager.h"

namespace DunorGame::InputSystem {

engine::Rect BaseControl::ScreenRect() const {
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    return {Position.x * w, Position.y * h, Size.x * w, Size.y * h};
}

bool BaseControl::Contains(const engine::Vector2& point) const {
    const engine::Rect r = ScreenRect();
    // On a screen 800 high, Position.y 0.5 and Size.y 0.25 span 400 to 600 from the top. A point
    // at y 300 becomes 500 and is inside; one at y 200 becomes 600 and is outside, as the far
    // edges are excluded.
    const float fromTop = static_cast<float>(engine::Screen::Height()) - point.y;
    return point.x >= r.x && point.x < r.x + r.width && fromTop >= r.y && fromTop < r.y + r.height;
}

bool BaseControl::OnMySide(const engine::Vector2& point) const {
    // The middle itself counts as right: at width 800, x 399 is left and x 400 is right.
    const float half = static_cast<float>(engine::Screen::Width()) * 0.5f;
    switch (Side) {
        case ControlSide::Left:
            return point.x < half;
        case ControlSide::Right:
            return point.x >= half;
        default:
            return true;
    }
}

SimTouch* BaseControl::Tracked(int index) const {
    // The unset index -1 ends here as null, so callers must check the result. A touch that is
    // returned can still have the status Invalid.
    if (!touchProcessor || index < 0 || index >= touchProcessor->GetTouchCount()) return nullptr;
    return &touchProcessor->GetTouch(index);
}

void BaseControl::DetectTouches() {
    if (!touchProcessor) return;
    const int active = touchProcessor->GetActiveTouchCount();
    // The index is released only when no touch is active; until then a control that has one keeps
    // it.
    if (active == 0) TouchIndex = -1;
    if (TouchIndex != -1) return;
    for (int i = 0; i < active && i < touchProcessor->GetTouchCount(); ++i) {
        const SimTouch& t = touchProcessor->GetTouch(i);
        // The side is judged by where the touch began, so a finger that has since crossed the
        // middle still qualifies.
        if (t.Status != TouchStatus::Invalid && OnMySide(t.StartPosition)) {
            TouchIndex = i;
            return;
        }
    }
}

void BaseControl::OnTouchDown() {
    // Tested first so that a touch does not create a manager. The default group 3 is None, which
    // changes no slot.
    if (InputManager::HasInstance())
        InputManager::Instance()->EnableInputGroup(static_cast<InputGroup>(DisableInputGroup), false);
}

void BaseControl::OnTouchUp() {
    // Enables the whole group outright, whatever its flags were before the touch.
    if (InputManager::HasInstance())
        InputManager::Instance()->EnableInputGroup(static_cast<InputGroup>(DisableInputGroup), true);
}

void BaseControl::Register(engine::TypeRegistry& r) {
    r.Enum<ControlType>("DunorGame.InputSystem.ControlType", {{"None", ControlType::None},
                                                              {"Stick", ControlType::Stick},
                                                              {"CameraPanel", ControlType::CameraPanel},
                                                              {"Button", ControlType::Button},
                                                              {"Zoom", ControlType::Zoom},
                                                              {"Rotate", ControlType::Rotate},
                                                              {"Pan", ControlType::Pan}});
    r.Enum<ControlSide>(
        "DunorGame.InputSystem.ControlSide",
        {{"Left", ControlSide::Left}, {"Right", ControlSide::Right}, {"Arbitrary", ControlSide::Arbitrary}});
    // Only settings are registered; touch indices, timers and activity flags are left out as
    // running state.
    r.Type<BaseControl>("DunorGame.InputSystem.BaseControl")
        .Base<engine::Behaviour>()
        .Field("Position", &BaseControl::Position)
        .Field("Size", &BaseControl::Size)
        .Field("PreserveTextureRatio", &BaseControl::PreserveTextureRatio)
        .Field("Side", &BaseControl::Side)
        .Field("DisableInputGroup", &BaseControl::DisableInputGroup)
        .Field("InputKey0", &BaseControl::InputKey0)
        .Field("InputKey1", &BaseControl::InputKey1)
        .Field("HideGUI", &BaseControl::HideGUI)
        .Field("Priority", &BaseControl::Priority);
}

}  // namespace DunorGame::InputSystem
