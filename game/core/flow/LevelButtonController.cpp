/*
 * Fills one entry of the level list from its record and reports clicks through the callback given
 * to Init. SelectLevel passes on the stored number, so the owner can use one handler for all
 * entries.
 */
#include "game/core/flow/LevelButtonController.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace DunorGame::GlobalComponent {

void LevelButtonController::Init(LevelSelected levelSelected, const LevelInfo& levelInfo, int level) {
    levelSelected_ = std::move(levelSelected);
    levelInfo_ = levelInfo;
    level_ = level;
    if (levelInfo.IsAvailable) {
        // Limited to the star objects there are: 5 stars earned with 3 objects light 3. A count of
        // 0 or less lights none.
        const int shown = std::min(levelInfo.StarsCount, static_cast<int>(Stars.size()));
        // Stars are only switched on here, never off, so they have to be inactive in the prefab
        // for an unearned star to stay hidden.
        for (int i = 0; i < shown; ++i)
            if (engine::GameObject* star = Stars[i].Get()) star->SetActive(true);
    } else if (engine::Button* button = Button.Get()) {
        button->SetInteractable(false);
    }
    if (engine::Text* text = LevelText.Get()) text->text = std::to_string(level);
}

void LevelButtonController::SelectLevel() {
    // Calling an empty std::function throws, so a click before Init, or with no callback given, is
    // ignored.
    if (levelSelected_) levelSelected_(level_);
}

void LevelButtonController::Register(engine::TypeRegistry& r) {
    r.Type<LevelButtonController>("DunorGame.GlobalComponent.LevelButtonController")
        .Base<engine::Behaviour>()
        .Field("Stars", &LevelButtonController::Stars)
        .Field("LevelText", &LevelButtonController::LevelText)
        .Field("Button", &LevelButtonController::Button)
        .Method("SelectLevel", &LevelButtonController::SelectLevel);
}

}  // namespace DunorGame::GlobalComponent
