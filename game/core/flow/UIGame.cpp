/*
 * Runs a level's HUD from start to result. Awake puts play back to its starting state and records
 * the object as the current instance. During play the setters write straight to their widgets and
 * skip one that is not there. Complete ends the level: it sets the shared completed flag, pauses,
 * opens a panel with its sound and, on a win, writes the result to LevelsProfile.
 */
#include "game/core/flow/UIGame.h"

#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/data/Device.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/flow/GameplayUtils.h"
#include "game/core/flow/LevelsProfile.h"
#include "game/core/flow/MApplication.h"
#include "game/core/flow/MenuPanelManager.h"
#include "game/core/flow/WinnerStarsController.h"
#include "game/core/singleton/Singleton.h"

namespace Game::UI {

using namespace DunorGame::GlobalComponent;

namespace {

using TheInstance = Singleton<UIGame, SingletonRule::LastWins>;

// One flag shared by all HUD objects, so IsCompleted can answer without an instance. Awake clears
// it and Complete sets it.
bool& Completed() {
    static bool completed = false;
    return completed;
}

// Found on first use and kept; searched again once the kept one is gone.
engine::Ref<AdsManager>& Ads() {
    static engine::Ref<AdsManager> ads;
    return ads;
}

void PlaySoundOf(engine::Animator* panel) {
    if (!panel) return;
    if (auto* sound = panel->GetComponent<engine::AudioSource>()) sound->Play();
}

}  // namespace

UIGame* UIGame::Instance() {
    return TheInstance::Get();
}

bool UIGame::IsCompleted() {
    return Completed();
}

void UIGame::Awake() {
    ToggleBanner(false);
    // A level that ended left the game paused by Complete, so a new HUD has to resume it.
    GameplayUtils::ResumeGame();
    Completed() = false;
    TheInstance::Record(this);
}

void UIGame::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Keypad0))
        GameplayUtils::PerformScreenshot(HDScreenshots ? 2 : 1);
}

void UIGame::Pause() {
    GameplayUtils::PauseGame();
}

void UIGame::Resume() {
    GameplayUtils::ResumeGame();
}

void UIGame::ToggleBanner(bool showBanner) {
    if (!Ads()) Ads() = engine::FindObjectOfType<AdsManager>();
    if (AdsManager* ads = Ads().Get()) ads->ToggleBanner(showBanner);
}

void UIGame::SetProgress(float value) {
    if (auto* s = ProgeressBar.Get()) s->SetValue(value);
}

void UIGame::SetHP(float value) {
    if (auto* s = HpBar.Get()) s->SetValue(value);
}

std::string UIGame::FormatTime(const engine::DateTime& time) {
    char text[32];
    // Integer division cuts milliseconds down to tenths without rounding: minute 3, second 7,
    // millisecond 456 gives "03:07.4", and 999 milliseconds still gives 9.
    std::snprintf(text, sizeof text, "%02d:%02d.%d", time.minute, time.second, time.millisecond / 100);
    return text;
}

void UIGame::SetTime(const engine::DateTime& time) {
    if (auto* t = Timer.Get()) t->text = FormatTime(time);
}

void UIGame::SetScore(int score) {
    if (auto* t = Score.Get()) t->text = std::to_string(score);
}

void UIGame::Complete(bool won, int starsCount) {
    // The first result stands: a Win after a Loose changes neither the panel nor the profile until
    // the next Awake clears the flag.
    if (Completed()) return;
    Completed() = true;
    GameplayUtils::PauseGame();
    MenuPanelManager* panels = PanelManager.Get();
    if (!won) {
        if (panels) panels->OpenPanel(LoosePanel.Get());
        PlaySoundOf(LoosePanel.Get());
        // A loss leaves here, before any profile access, so it neither changes stars nor unlocks a
        // level.
        return;
    }
    if (panels) panels->OpenPanel(WinPanel.Get());
    PlaySoundOf(WinPanel.Get());
    // WinnerStarsController hides its stars in Awake, so SetStarts has to come after that or the
    // stars would be hidden again.
    if (engine::Animator* win = WinPanel.Get())
        if (auto* stars = win->GetComponent<WinnerStarsController>()) stars->SetStarts(starsCount);

    const int level = MApplication::CurrentLevel();
    LevelInfo current = LevelsProfile::GetLevelInfo(level);
    // Keeps the best result: with 1 star stored, a win with 2 stores 2; with 3 stored, nothing is
    // written.
    if (current.StarsCount < starsCount) {
        current.StarsCount = starsCount;
        LevelsProfile::SetLevelInfo(level, current);
    }
    // Written only while the next level is locked, since the new record has 0 stars and would wipe
    // those already earned there.
    if (!LevelsProfile::GetLevelInfo(level + 1).IsAvailable)
        LevelsProfile::SetLevelInfo(level + 1, LevelInfo{0, true});
}

void UIGame::Win() {
    Complete(true, 2);
}

void UIGame::Loose() {
    Complete(false, 0);
}

void UIGame::Register(engine::TypeRegistry& r) {
    r.Type<UIGame>("Game.UI.UIGame")
        .Base<engine::Behaviour>()
        .Field("PanelManager", &UIGame::PanelManager)
        .Field("PausePanel", &UIGame::PausePanel)
        .Field("LoosePanel", &UIGame::LoosePanel)
        .Field("WinPanel", &UIGame::WinPanel)
        .Field("Timer", &UIGame::Timer)
        .Field("Score", &UIGame::Score)
        .Field("ProgeressBar", &UIGame::ProgeressBar)
        .Field("HpBar", &UIGame::HpBar)
        .Field("HDScreenshots", &UIGame::HDScreenshots)
        .Method("Pause", &UIGame::Pause)
        .Method("Resume", &UIGame::Resume)
        .Method("ToggleBanner", &UIGame::ToggleBanner)
        .Method("SetProgress", &UIGame::SetProgress)
        .Method("SetHP", &UIGame::SetHP)
        .Method("SetScore", &UIGame::SetScore)
        .Method("Win", &UIGame::Win)
        .Method("Loose", &UIGame::Loose);
}

}  // namespace Game::UI
