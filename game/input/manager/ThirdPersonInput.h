#pragma once

#include "game/input/manager/GameInput.h"

namespace DunorGame::InputSystem {

// The game's source: every name is read through Controls, so on-screen widgets and the keyboard
// and mouse both feed it.
class ThirdPersonInput : public GameInput {
  public:
    InputPreset PresetType() const override { return InputPreset::ThirdPerson; }
    void UpdateInput(InputArray& inputs) override;

    static void Register(engine::TypeRegistry& registry);
};

// For code that feeds the slots itself: each call writes the manager's slot at once, enabled or
// not, and nothing resets them until someone resets the array.
class CustomInput : public GameInput {
  public:
    InputPreset PresetType() const override { return InputPreset::Custom; }
    void UpdateInput(InputArray&) override {}
    void Awake() override { resetInputArray_ = false; }

    void OnPan(const engine::Vector2& v) { Write(InputType::Pan, v); }
    void OnZoom(float v) { Write(InputType::Zoom, v); }
    void OnRotate(const engine::Vector2& v) { Write(InputType::Rotate, v); }
    void OnMove(const engine::Vector2& v) { Write(InputType::Move, v); }
    void OnAim(bool v) { Write(InputType::Aim, v); }
    void OnFire(bool v) { Write(InputType::Fire, v); }
    void OnCrouch(bool v) { Write(InputType::Crouch, v); }
    void OnWalk(bool v) { Write(InputType::Walk, v); }
    void OnSprint(bool v) { Write(InputType::Sprint, v); }
    void OnJump(bool v) { Write(InputType::Jump, v); }
    void OnDie(bool v) { Write(InputType::Die, v); }
    // The argument is not used: the waypoint is found under the mouse.
    void OnWaypoint(const engine::Vector3& unused);

    static void Register(engine::TypeRegistry& registry);

  private:
    static void Write(InputType type, const InputValue& value);
};

}  // namespace DunorGame::InputSystem
