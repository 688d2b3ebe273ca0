/*
 * Hands a finger from the touch pad to the JoyPad for as long as a button is pressed, and holds a
 * set of virtual buttons down meanwhile. Awake fills in the links that were not set. A press swaps
 * the two pads and forwards the event; Release swaps them back, on pointer-up as well as on
 * disable.
 */
#include "game/input/widgets/LookControlsSwitcher.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "game/input/widgets/JoyPad.h"

namespace DunorGame::InputSystem {

void LookControlsSwitcher::Awake() {
    if (!TouchPad) {
        engine::Transform* parent = GetTransform()->Parent();
        if (parent) TouchPad = parent->GetGameObject()->GetComponentInChildren<engine::TouchPad>(true);
    }
    if (!JoyPad) JoyPad = GetComponent<DunorGame::InputSystem::JoyPad>();
    if (!ButtonHandler) ButtonHandler = GetComponent<engine::ButtonHandler>();
    const char* missing = !TouchPad        ? "Can't find TouchPad"
                          : !JoyPad        ? "Can't find JoyPad"
                          : !ButtonHandler ? "Can't find ButtonHandler"
                                           : nullptr;
    // Reports the first missing link and switches the component off. The other methods still test
    // the links they use.
    if (missing) {
        engine::Log::Error(missing, GetGameObject());
        SetEnabled(false);
    }
}

void LookControlsSwitcher::Start() {
    // Has an effect once the pad's own Awake has found its thumb, as it records the thumb's
    // position.
    if (JoyPad) JoyPad->FirstFrameStep();
}

void LookControlsSwitcher::OnEnable() {
    if (JoyPad) JoyPad->ResetJoypadPosition();
}

void LookControlsSwitcher::OnDisable() {
    Release(nullptr);
}

void LookControlsSwitcher::OnPointerDown(engine::PointerEventData& e) {
    if (!TouchPad || !JoyPad) return;
    TouchPad->SetEnabled(false);
    // Enabling has to precede the forwarded press: the pad's OnEnable registers the axes that the
    // drag will write to.
    JoyPad->SetEnabled(true);
    JoyPad->OnPointerDown(e);
    held_ = true;
    for (const std::string& b : InputButtons) engine::VirtualInput::SetButtonDown(b);
}

void LookControlsSwitcher::OnPointerUp(engine::PointerEventData& e) {
    Release(&e);
}

void LookControlsSwitcher::Release(engine::PointerEventData* e) {
    if (JoyPad) {
        JoyPad->SetEnabled(false);
        // The event is null when the call comes from OnDisable; disabling the pad has then already
        // reset it through its own OnDisable.
        if (e) JoyPad->OnPointerUp(*e);
    }
    if (TouchPad) TouchPad->SetEnabled(true);
    // Only a press of this switcher is undone: the same buttons may be held by the keyboard.
    if (!held_) return;
    // Cleared so that a disable following the pointer-up does not release the buttons a second
    // time.
    held_ = false;
    for (const std::string& b : InputButtons) engine::VirtualInput::SetButtonUp(b);
}

void LookControlsSwitcher::Register(engine::TypeRegistry& r) {
    r.Type<LookControlsSwitcher>("DunorGame.InputSystem.LookControlsSwitcher")
        .Base<engine::Behaviour>()
        .Field("TouchPad", &LookControlsSwitcher::TouchPad)
        .Field("JoyPad", &LookControlsSwitcher::JoyPad)
        .Field("ButtonHandler", &LookControlsSwitcher::ButtonHandler)
        .Field("InputButtons", &LookControlsSwitcher::InputButtons);
}

}  // namespace DunorGame::InputSystem
