/*
 * Finds a panel's animator, switches a controller between its sub-panels, and registers the panel
 * types. A switch closes the outgoing sub-panel, opens the incoming one and records the new index
 * last; the next switch relies on that index to know what to close.
 */
#include "game/input/controls/ControlPanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"

namespace DunorGame::InputSystem {

engine::Animator* ControlPanel::panelAnimator() {
    // Looked up on first use and kept; while the object has no animator the result is null and the
    // lookup is repeated on each call.
    if (!panelAnimator_) panelAnimator_ = GetComponent<engine::Animator>();
    return panelAnimator_.Get();
}

void SubPanelsController::OnOpen(int index) {
    // Asking for the current index does nothing: with the default of 0, a first OnOpen(0) neither
    // activates nor opens sub-panel 0. With three sub-panels, -1 and 3 are turned away as well.
    if (index == currentPanelIndex || index < 0 || index >= static_cast<int>(ControlPanels.size())) return;
    if (currentPanelIndex >= 0 && currentPanelIndex < static_cast<int>(ControlPanels.size()))
        if (engine::GameObject* current = ControlPanels[currentPanelIndex].Get()) {
            // Closing comes before opening so that a widget used by both sub-panels ends up on;
            // the other way round, OnClose would switch it off again.
            current->SetActive(false);
            if (auto* panel = current->GetComponent<ControlPanel>()) panel->OnClose();
        }
    if (engine::GameObject* next = ControlPanels[index].Get()) {
        next->SetActive(true);
        // An entry without a ControlPanel is just shown or hidden.
        if (auto* panel = next->GetComponent<ControlPanel>()) panel->OnOpen();
    }
    // Recorded even when the entry is a null reference, in which case no sub-panel is shown.
    currentPanelIndex = index;
}

void ControlPanel::Register(engine::TypeRegistry& r) {
    // The enum is written with its full name because the field ControlsType hides it inside this
    // class; before a :: the lookup passes over the field, so the values can use the short form.
    r.Enum<DunorGame::InputSystem::ControlsType>("DunorGame.InputSystem.ControlsType",
                                                 {{"None", ControlsType::None},
                                                  {"Any", ControlsType::Any},
                                                  {"Character", ControlsType::Character},
                                                  {"OnFoot", ControlsType::OnFoot},
                                                  {"OnFly", ControlsType::OnFly},
                                                  {"Car", ControlsType::Car},
                                                  {"Tank", ControlsType::Tank},
                                                  {"Moto", ControlsType::Moto},
                                                  {"Bike", ControlsType::Bike},
                                                  {"Boat", ControlsType::Boat},
                                                  {"Copter", ControlsType::Copter},
                                                  {"Plane", ControlsType::Plane},
                                                  {"Mech", ControlsType::Mech}});
    r.Type<ControlPanel>("DunorGame.InputSystem.ControlPanel")
        .Base<engine::Behaviour>()
        .Field("ControlsType", &ControlPanel::ControlsType);
}

void SubPanel::Register(engine::TypeRegistry& r) {
    r.Type<SubPanel>("DunorGame.InputSystem.SubPanel").Base<ControlPanel>();
}

void SubPanelsController::Register(engine::TypeRegistry& r) {
    r.Type<SubPanelsController>("DunorGame.InputSystem.SubPanelsController")
        .Base<ControlPanel>()
        .Field("ControlPanels", &SubPanelsController::ControlPanels)
        .Field("currentPanelIndex", &SubPanelsController::currentPanelIndex);
}

}  // namespace DunorGame::InputSystem
