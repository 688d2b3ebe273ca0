/*
 * Restores the time scale and turns a pending request for the level list into the menu's first
 * panel.
 */
#include "game/core/flow/MenuPreSetter.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/core/flow/MApplication.h"
#include "game/core/flow/MenuPanelManager.h"

namespace DunorGame::GlobalComponent {

void MenuPreSetter::Awake() {
    // Undoes a pause carried over from the previous scene; it comes before the early return so
    // that every arrival in the menu gets it.
    engine::Time::SetTimeScale(1.0f);
    if (MApplication::MenuState() != Constants::MenuState::Levels) return;
    // Must happen before MenuPanelManager's Start, which opens whatever FirstOpen holds by then.
    if (auto* manager = MenuPanelManager.Get()) manager->FirstOpen = LevelsPanel;
    // The request is used up here, otherwise each later visit to the menu would open the level
    // list again.
    MApplication::SetMenuState(Constants::MenuState::None);
}

void MenuPreSetter::Register(engine::TypeRegistry& r) {
    r.Type<MenuPreSetter>("DunorGame.GlobalComponent.MenuPreSetter")
        .Base<engine::Behaviour>()
        .Field("MenuPanelManager", &MenuPreSetter::MenuPanelManager)
        .Field("LevelsPanel", &MenuPreSetter::LevelsPanel);
}

}  // namespace DunorGame::GlobalComponent
