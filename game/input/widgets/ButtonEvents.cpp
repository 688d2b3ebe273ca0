/*
 * Passes pointer presses and releases on to events whose calls are set as data. Each component
 * handles one direction and invokes its own event; the press also writes a log line naming the
 * object. Registration exposes the persistent calls of the event as a property, not the event
 * itself.
 */
#include "game/input/widgets/ButtonEvents.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace DunorGame::InputSystem {

void ButtonOnDown::OnPointerDown(engine::PointerEventData&) {
    engine::Log::Info("OnButtonDown", GetGameObject());
    OnDownEvents.Invoke();
}

void ButtonOnUp::OnPointerUp(engine::PointerEventData&) {
    OnUpEvents.Invoke();
}

void ButtonOnDown::Register(engine::TypeRegistry& r) {
    r.Type<ButtonOnDown>("DunorGame.InputSystem.ButtonOnDown")
        .Base<engine::Behaviour>()
        .Property<std::vector<engine::PersistentCall>>(
            "OnDownEvents", [](const ButtonOnDown& b) { return b.OnDownEvents.persistentCalls; },
            [](ButtonOnDown& b, const std::vector<engine::PersistentCall>& v) {
                // Assigning replaces the whole list, so setting the property again does not pile
                // up duplicate calls.
                b.OnDownEvents.persistentCalls = v;
            });
}

void ButtonOnUp::Register(engine::TypeRegistry& r) {
    r.Type<ButtonOnUp>("DunorGame.InputSystem.ButtonOnUp")
        .Base<engine::Behaviour>()
        .Property<std::vector<engine::PersistentCall>>(
            "OnUpEvents", [](const ButtonOnUp& b) { return b.OnUpEvents.persistentCalls; },
            [](ButtonOnUp& b, const std::vector<engine::PersistentCall>& v) {
                b.OnUpEvents.persistentCalls = v;
            });
}

}  // namespace DunorGame::InputSystem
