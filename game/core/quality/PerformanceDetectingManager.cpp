/*
 * Runs once when its object starts and reads the PerformanceDetected flag from the profile. If the
 * flag is set, nothing happens and the menu carries on; otherwise the menu's first panel is put
 * away and the scene load begins.
 */
#include "game/core/quality/PerformanceDetectingManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/core/flow/LoadSceneController.h"
#include "game/core/flow/MenuPanelManager.h"
#include "game/core/profile/BaseProfile.h"
#include "game/core/profile/SystemSettingsList.h"

namespace DunorGame::GlobalComponent {

void PerformanceDetectingManager::Start() {
    if (BaseProfile::ResolveValue<bool>(SystemSettingsKey(SystemSettingsList::PerformanceDetected), false))
        return;
    // The type is written in full because inside the class the plain name MenuPanelManager means
    // the member reference, not the class.
    if (DunorGame::GlobalComponent::MenuPanelManager* panels = MenuPanelManager.Get()) {
        if (engine::Animator* first = panels->FirstOpen.Get()) first->GetGameObject()->SetActive(false);
        // Cleared only after the panel is hidden, since FirstOpen is the path by which it is
        // reached.
        panels->FirstOpen = nullptr;
    }
    if (LoadSceneController* loader = GetComponent<LoadSceneController>())
        loader->Load();
    else
        engine::Log::Error("PerformanceDetectingManager: no LoadSceneController on its object", this);
}

void PerformanceDetectingManager::Register(engine::TypeRegistry& r) {
    r.Type<PerformanceDetectingManager>("DunorGame.GlobalComponent.PerformanceDetectingManager")
        .Base<engine::Behaviour>()
        .Field("MenuPanelManager", &PerformanceDetectingManager::MenuPanelManager);
}

}  // namespace DunorGame::GlobalComponent
