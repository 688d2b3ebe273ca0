#pragma once

#include "game/input/manager/GameInput.h"

namespace DunorGame::InputSystem {

// The sources of the first-person, orbit, role-play and strategy camera modes. They read through
// InputWrapper, so the self-drawn touch controls can stand in for the platform's input.

class FPSInput : public GameInput {
  public:
    bool AlwaysAim = false;

    InputPreset PresetType() const override { return InputPreset::FPS; }
    void UpdateInput(InputArray& inputs) override;

    static void Register(engine::TypeRegistry& registry);
};

class OrbitInput : public GameInput {
  public:
    InputPreset PresetType() const override { return InputPreset::Orbit; }
    void UpdateInput(InputArray& inputs) override;

    static void Register(engine::TypeRegistry& registry);
};

class RPGInput : public GameInput {
  public:
    MousePanRotDirection MouseRotateDirection = MousePanRotDirection::Horizontal_R;
    MoveMethod MoveOption = MoveMethod::Waypoint;

    InputPreset PresetType() const override { return InputPreset::RPG; }
    void UpdateInput(InputArray& inputs) override;

    static void Register(engine::TypeRegistry& registry);
};

class RTSInput : public GameInput {
  public:
    MousePanRotDirection MouseRotateDirection = MousePanRotDirection::Horizontal_R;

    InputPreset PresetType() const override { return InputPreset::RTS; }
    void UpdateInput(InputArray& inputs) override;

    static void Register(engine::TypeRegistry& registry);

  private:
    float panTimeout_ = 0.0f;
};

}  // namespace DunorGame::InputSystem
