#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/VirtualControls.h"
#include "game/input/controls/ControlPanel.h"
#include "game/input/widgets/ControlButtonManager.h"
#include "game/input/widgets/JoyPad.h"

namespace DunorGame::InputSystem {

// Every stick below it, inactive ones included, is on while shown.
class CarControlPanel : public ControlPanel {
  public:
    void OnOpen() override { SetSticks(true); }
    void OnClose() override { SetSticks(false); }

    static void Register(engine::TypeRegistry& registry);

  private:
    void SetSticks(bool on);
};

// Sticks and a pedal axis; the get-out button shows once the get-in animation has played. That
// delayed call is not cancelled by a close, so the button may show while the panel is hidden.
class BikeControlPanel : public ControlPanel {
  public:
    std::vector<engine::Ref<engine::VirtualJoystick>> Joysticks;
    engine::Ref<DunorGame::InputSystem::ControlButtonManager> ButtonManager;
    engine::Ref<engine::GameObject> GetOutButton;
    float GetInAnimationLength = 0.0f;

    void OnOpen() override;
    void OnClose() override;
    void DefferedGetOutButtonActivate();

    static void Register(engine::TypeRegistry& registry);
};

class TankControlPanel : public BikeControlPanel {
  public:
    engine::Ref<engine::Image> ReloadIndicator;

    // Throws "TankControlPanel is not initialized" when there is none.
    static TankControlPanel& Instance();
    void Awake() override;

    static void Register(engine::TypeRegistry& registry);
};

class MechControlPanel : public ControlPanel {
  public:
    engine::Ref<JoyPad> AimJoystick;
    engine::Ref<engine::TouchPad> RotatePad;
    engine::Ref<engine::VirtualJoystick> MoveJoystick;
    engine::Ref<engine::Image> ReloadIndicator;
    engine::Ref<engine::GameObject> GetOutButton;
    engine::Ref<engine::GameObject> RotateRight;
    engine::Ref<engine::GameObject> RotateLeft;
    float GetInAnimationLength = 0.0f;

    // Throws "MechControlPanel is not initialized" when there is none.
    static MechControlPanel& Instance();
    void Awake() override;
    void OnOpen() override;
    void OnClose() override;
    void DefferedGetOutButtonActivate();
    void EnableToSideRotationButtons();

    static void Register(engine::TypeRegistry& registry);
};

class HelicopterControlPanel : public ControlPanel {
  public:
    static constexpr float GetInAnimationLength = 5.0f;

    engine::Ref<JoyPad> AimJoystick;
    engine::Ref<engine::TouchPad> RotatePad;
    engine::Ref<engine::VirtualJoystick> MoveJoystick;
    engine::Ref<engine::Image> ReloadIndicator;
    engine::Ref<engine::GameObject> GetOutButton;

    // Throws "HelicopterControlPanel is not initialized" when there is none.
    static HelicopterControlPanel& Instance();
    void Awake() override;
    void OnOpen() override;
    void OnClose() override;
    void DefferedGetOutButtonActivate();

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::InputSystem
