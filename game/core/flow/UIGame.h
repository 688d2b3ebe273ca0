#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AdsManager;

namespace engine {
class Animator;
class Slider;
class Text;
struct DateTime;
}  // namespace engine

namespace DunorGame::GlobalComponent {
class MenuPanelManager;
}

namespace Game::UI {

// The level HUD: resumes the game and clears the banner when the level starts, shows progress,
// health, time and score on demand, takes a screenshot on keypad 0, and ends the level with the win
// or loss panel. A win raises the level's stars and unlocks the next level.
class UIGame : public engine::Behaviour {
  public:
    engine::Ref<DunorGame::GlobalComponent::MenuPanelManager> PanelManager;
    engine::Ref<engine::Animator> PausePanel;
    engine::Ref<engine::Animator> LoosePanel;
    engine::Ref<engine::Animator> WinPanel;
    engine::Ref<engine::Text> Timer;
    engine::Ref<engine::Text> Score;
    engine::Ref<engine::Slider> ProgeressBar;
    engine::Ref<engine::Slider> HpBar;
    // Screenshots at twice the screen size.
    bool HDScreenshots = false;

    static inline bool DrawOnGUI = true;

    // The last one created; null when it is gone.
    static UIGame* Instance();
    // The level has ended; cleared when a HUD is created.
    static bool IsCompleted();

    void Awake() override;
    void Update() override;

    void Pause();
    void Resume();
    void ToggleBanner(bool showBanner);
    void SetProgress(float value);
    void SetHP(float value);
    // "mm:ss.f".
    void SetTime(const engine::DateTime& time);
    void SetScore(int score);
    // Once per HUD; later calls are ignored.
    void Complete(bool won, int starsCount);
    void Win();
    void Loose();

    static std::string FormatTime(const engine::DateTime& time);

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace Game::UI
