/*
 * Switches the three widgets of a character panel on and off, and registers the panel types that
 * carry them. The panels share one pair of functions and one registration template, so a change
 * here reaches all three. A null widget is skipped.
 */
#include "game/input/controls/CharacterPanels.h"

#include "engine/core/Reflect.h"

namespace DunorGame::InputSystem {

void CharacterWidgets::Open(JoyPad* aim, engine::TouchPad* rotate, engine::VirtualJoystick* move) {
    // Off on opening too, so the set starts without the aim stick even if it was left enabled.
    if (aim) aim->SetEnabled(false);
    if (rotate) rotate->SetEnabled(true);
    if (move) move->SetEnabled(true);
}

void CharacterWidgets::Close(JoyPad* aim, engine::TouchPad* rotate, engine::VirtualJoystick* move) {
    if (aim) aim->SetEnabled(false);
    if (rotate) rotate->SetEnabled(false);
    if (move) move->SetEnabled(false);
}

namespace {

// T must have the three fields under exactly these names, and B is the base it is registered with.
template <class T, class B>
void RegisterWidgets(engine::TypeRegistry& r, const char* name) {
    r.Type<T>(name)
        .template Base<B>()
        .Field("AimJoystick", &T::AimJoystick)
        .Field("RotatePad", &T::RotatePad)
        .Field("MoveJoystick", &T::MoveJoystick);
}

}  // namespace

void CharacterControlPanel::Register(engine::TypeRegistry& r) {
    RegisterWidgets<CharacterControlPanel, ControlPanel>(r, "DunorGame.InputSystem.CharacterControlPanel");
}

void CharacterFlyControlPanel::Register(engine::TypeRegistry& r) {
    RegisterWidgets<CharacterFlyControlPanel, ControlPanel>(r,
                                                            "DunorGame.InputSystem.CharacterFlyControlPanel");
}

void SubCharacterPanel::Register(engine::TypeRegistry& r) {
    RegisterWidgets<SubCharacterPanel, SubPanel>(r, "DunorGame.InputSystem.SubCharacterPanel");
}

}  // namespace DunorGame::InputSystem
