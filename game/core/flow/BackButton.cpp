/*
 * Polls for the Escape key in each update and passes a press on to the button found in Awake, as
 * long as the switch shared by all instances is on. It invokes onClick directly, so this code does
 * not look at whether the button is interactable.
 */
#include "game/core/flow/BackButton.h"

#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace DunorGame::GlobalComponent {

void BackButton::Awake() {
    button_ = GetComponent<engine::Button>();
}

void BackButton::Update() {
    if (!BackButtonsActive) return;
    engine::Button* button = button_.Get();
    if (button && engine::Input::GetKeyDown(engine::KeyCode::Escape)) button->onClick.Invoke();
}

void BackButton::Register(engine::TypeRegistry& r) {
    r.Type<BackButton>("DunorGame.GlobalComponent.BackButton")
        .Base<engine::Behaviour>()
        .StaticMethod("ChangeBackButtonsStatus", &BackButton::ChangeBackButtonsStatus);
}

}  // namespace DunorGame::GlobalComponent
