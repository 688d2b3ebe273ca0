/*
 * Builds the level buttons from the stored records and carries a click through to the game scene.
 * Awake makes level 1 playable, then copies the prefab once per level and hands each copy its
 * record and a callback into SelectLevel. SelectLevel records the choice in MApplication, where it
 * survives the scene change, and schedules LoadLevel.
 */
#include "game/core/flow/LevelSelectManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneManager.h"
#include "game/ads/AdsManager.h"
#include "game/core/flow/Constants.h"
#include "game/core/flow/LevelButtonController.h"
#include "game/core/flow/LevelsProfile.h"
#include "game/core/flow/MApplication.h"
#include "game/core/flow/MenuPanelManager.h"

namespace DunorGame::GlobalComponent {

void LevelSelectManager::Awake() {
    LevelInfo first = LevelsProfile::GetLevelInfo(1);
    // Only the availability is changed and the record is written back whole, so stars already
    // stored for level 1 are kept. This has to come before the loop, which reads the record again
    // for the first button.
    if (!first.IsAvailable) {
        first.IsAvailable = true;
        LevelsProfile::SetLevelInfo(1, first);
    }
    const LevelButtonController* prefab = LevelButtonPrefab.Get();
    if (!prefab) return;
    // The callbacks hold a reference that is looked up again on each click, rather than a raw this
    // pointer, so a click that finds no manager does nothing.
    engine::Ref<LevelSelectManager> self = this;
    // Counts from 1 because the same number is the profile key, the label and the chosen level. A
    // LevelsCount of 0 gives an empty list.
    for (int level = 1; level <= LevelsCount; ++level) {
        // Made under this object: a UI copy keeps its local layout.
        LevelButtonController* button = engine::Instantiate(prefab, GetTransform(), false);
        if (!button) continue;
        button->GetTransform()->SetLocalScale(engine::Vector3::One());
        button->Init(
            [self](int chosen) {
                if (LevelSelectManager* m = self.Get()) m->SelectLevel(chosen);
            },
            LevelsProfile::GetLevelInfo(level), level);
        // Switched on only after Init, so a copy of an inactive prefab appears with its number,
        // stars and lock already set.
        button->GetGameObject()->SetActive(true);
    }
}

void LevelSelectManager::SelectLevel(int level) {
    engine::Log::Info("Selected level = " + std::to_string(level));
    MApplication::SetCurrentLevel(level);
    // Without a LoadingPanel, OpenPanel gets null and leaves the current panel in place; the level
    // is loaded all the same.
    if (auto* manager = MenuPanelManager.Get()) manager->OpenPanel(LoadingPanel.Get());
    AdsManager::ShowFullscreenAd();
    // The method is named by a string, so renaming LoadLevel means changing this line and its
    // registration together. The delay runs on game time and would not pass at time scale 0.
    Invoke("LoadLevel", kLoadDelay);
}

void LevelSelectManager::LoadLevel() {
    engine::SceneManager::LoadScene(Constants::SceneName(Constants::Scenes::Game));
}

void LevelSelectManager::Register(engine::TypeRegistry& r) {
    r.Type<LevelSelectManager>("DunorGame.GlobalComponent.LevelSelectManager")
        .Base<engine::Behaviour>()
        .Field("MenuPanelManager", &LevelSelectManager::MenuPanelManager)
        .Field("LoadingPanel", &LevelSelectManager::LoadingPanel)
        .Field("LevelButtonPrefab", &LevelSelectManager::LevelButtonPrefab)
        .Field("LevelsCount", &LevelSelectManager::LevelsCount)
        .Method("SelectLevel", &LevelSelectManager::SelectLevel)
        .Method("LoadLevel", &LevelSelectManager::LoadLevel);
}

}  // namespace DunorGame::GlobalComponent
