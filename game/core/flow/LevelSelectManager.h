#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace DunorGame::GlobalComponent {

class LevelButtonController;
class MenuPanelManager;

// Builds the level list below its own object, one button per level, and starts the chosen level:
// the loading panel, a fullscreen ad, and "Game" half a second of game time later.
class LevelSelectManager : public engine::Behaviour {
  public:
    static constexpr float kLoadDelay = 0.5f;

    engine::Ref<DunorGame::GlobalComponent::MenuPanelManager> MenuPanelManager;
    engine::Ref<engine::Animator> LoadingPanel;
    engine::Ref<LevelButtonController> LevelButtonPrefab;
    int LevelsCount = 0;

    void Awake() override;
    void SelectLevel(int level);
    void LoadLevel();

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent
