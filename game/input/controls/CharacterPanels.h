/*
 * Defines three character panels that act alike: each holds references to its own widgets and
 * passes them to the shared CharacterWidgets functions when it is opened or closed. Two derive
 * from ControlPanel and one from SubPanel, so the common handling sits in static functions that
 * take the widgets as arguments.
 */
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/VirtualControls.h"
#include "game/input/controls/ControlPanel.h"
#include "game/input/widgets/JoyPad.h"

namespace DunorGame::InputSystem {

// The three widgets of a character's control set: the aim stick stays off until its fire button
// switches it on; the look pad and the move stick are on while the set is shown.
struct CharacterWidgets {
    static void Open(JoyPad* aim, engine::TouchPad* rotate, engine::VirtualJoystick* move);
    static void Close(JoyPad* aim, engine::TouchPad* rotate, engine::VirtualJoystick* move);
};

class CharacterControlPanel : public ControlPanel {
  public:
    // The registration template reads these three fields by name from each panel type, so a rename
    // has to be made in all three classes and in the template together.
    engine::Ref<JoyPad> AimJoystick;
    engine::Ref<engine::TouchPad> RotatePad;
    engine::Ref<engine::VirtualJoystick> MoveJoystick;

    void OnOpen() override { CharacterWidgets::Open(AimJoystick.Get(), RotatePad.Get(), MoveJoystick.Get()); }
    void OnClose() override {
        CharacterWidgets::Close(AimJoystick.Get(), RotatePad.Get(), MoveJoystick.Get());
    }

    static void Register(engine::TypeRegistry& registry);
};

// Has the same fields and behaviour as CharacterControlPanel; being a type of its own, it is
// registered and looked up separately.
class CharacterFlyControlPanel : public ControlPanel {
  public:
    engine::Ref<JoyPad> AimJoystick;
    engine::Ref<engine::TouchPad> RotatePad;
    engine::Ref<engine::VirtualJoystick> MoveJoystick;

    void OnOpen() override { CharacterWidgets::Open(AimJoystick.Get(), RotatePad.Get(), MoveJoystick.Get()); }
    void OnClose() override {
        CharacterWidgets::Close(AimJoystick.Get(), RotatePad.Get(), MoveJoystick.Get());
    }

    static void Register(engine::TypeRegistry& registry);
};

// As SubPanel derives from ControlPanel, a SubPanelsController finds this component through
// GetComponent<ControlPanel> and reaches these overrides by virtual call.
class SubCharacterPanel : public SubPanel {
  public:
    engine::Ref<JoyPad> AimJoystick;
    engine::Ref<engine::TouchPad> RotatePad;
    engine::Ref<engine::VirtualJoystick> MoveJoystick;

    void OnOpen() override { CharacterWidgets::Open(AimJoystick.Get(), RotatePad.Get(), MoveJoystick.Get()); }
    void OnClose() override {
        CharacterWidgets::Close(AimJoystick.Get(), RotatePad.Get(), MoveJoystick.Get());
    }

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::InputSystem
