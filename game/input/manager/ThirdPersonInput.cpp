/*
 * Holds two ways of filling the slots. ThirdPersonInput polls Controls each time the manager
 * updates it and writes through SetInput, while CustomInput is pushed values by other code and
 * writes the manager's slots directly.
 */
#include "game/input/manager/ThirdPersonInput.h"

#include <limits>

#include "engine/core/Reflect.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "game/input/controls/Controls.h"
#include "game/input/manager/InputManager.h"

namespace DunorGame::InputSystem {

using engine::Vector2;

namespace {

// The smallest positive float, so a squared length below it can only be zero.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

}  // namespace

void ThirdPersonInput::UpdateInput(InputArray& inputs) {
    const Vector2 stick{Controls::GetAxis("Horizontal_R"), Controls::GetAxis("Vertical_R")};
    // Written even when the stick rests, so Rotate reads as zero rather than stale while the
    // cursor is free. The mouse replaces it below only with the stick at zero and the cursor
    // locked.
    SetInput(inputs, InputType::Rotate, stick);
    if (stick.SqrMagnitude() < kEpsilon && engine::Cursor::LockState() == engine::CursorLockMode::Locked)
        SetInput(inputs, InputType::Rotate,
                 Vector2{Controls::GetAxis("Mouse X"), Controls::GetAxis("Mouse Y")});
    SetInput(inputs, InputType::Reset, Controls::GetButton("Reset"));
    // Each call pushes one sample, so the smoothing of Move advances per update and not by elapsed
    // time.
    padFilter.AddSample({Controls::GetAxis("Horizontal"), Controls::GetAxis("Vertical")});
    SetInput(inputs, InputType::Move, padFilter.GetValue());
    static constexpr std::pair<InputType, const char*> kButtons[] = {
        {InputType::Aim, "Aim"},      {InputType::Fire, "Fire"},       {InputType::Crouch, "Crouch"},
        {InputType::Walk, "Walk"},    {InputType::Jump, "Jump"},       {InputType::Sprint, "Sprint"},
        {InputType::MeleeArm, "Jab"}, {InputType::MeleeFoot, "Cross"}, {InputType::ShootRope, "ShootRope"},
        {InputType::Fly, "Fly"},
    };
    for (const auto& [type, name] : kButtons) SetInput(inputs, type, Controls::GetButton(name));
}

void CustomInput::Write(InputType type, const InputValue& value) {
    // Instance creates a manager if none is recorded, so a push can be what brings it into being.
    Input& slot = InputManager::Instance()->GetInput(type);
    slot.Value = value;
    slot.Valid = true;
}

void CustomInput::OnWaypoint(const engine::Vector3&) {
    engine::Vector3 pos;
    // When no position is found the slot is left alone and keeps its earlier value.
    if (FindWaypointPosition(engine::Input::MousePosition(), pos)) Write(InputType::WaypointPos, pos);
}

void ThirdPersonInput::Register(engine::TypeRegistry& r) {
    // The shared base is registered here, ahead of the type that names it.
    r.Type<GameInput>("DunorGame.InputSystem.GameInput").Base<engine::Behaviour>();
    r.Type<ThirdPersonInput>("DunorGame.InputSystem.ThirdPersonInput").Base<GameInput>();
}

void CustomInput::Register(engine::TypeRegistry& r) {
    r.Type<CustomInput>("DunorGame.InputSystem.CustomInput").Base<GameInput>();
}

}  // namespace DunorGame::InputSystem
