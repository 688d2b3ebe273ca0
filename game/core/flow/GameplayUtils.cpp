/*
 * Pauses and resumes the game through the engine's time scale, and saves screenshots under names
 * built from size and time. PauseGame stores the running scale in a static that ResumeGame reads
 * back, so slow motion survives a pause. Both also switch the mute of the in-game sounds.
 */
#include "game/core/flow/GameplayUtils.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Device.h"
#include "engine/render/ScreenCapture.h"
#include "game/core/sound/SoundManager.h"

namespace DunorGame::GlobalComponent {

namespace {

float& CurrentTimeScale() {
    static float scale = 1.0f;
    return scale;
}

}  // namespace

bool GameplayUtils::OnPause() {
    return engine::Time::TimeScale() == 0.0f;
}

void GameplayUtils::PauseGame() {
    // Pausing at scale 0.5 stores 0.5. A second pause sees 0 and skips the store; without the
    // check it would store 0, and ResumeGame would leave the game frozen.
    if (engine::Time::TimeScale() > 0) CurrentTimeScale() = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
    SoundManager::instance().SetGameSoundMuted(true);
}

void GameplayUtils::ResumeGame() {
    SoundManager::instance().SetGameSoundMuted(false);
    engine::Time::SetTimeScale(CurrentTimeScale());
}

void GameplayUtils::PerformScreenshot() {
    PerformScreenshot(0);
}

void GameplayUtils::PerformScreenshot(int superSize) {
    if (superSize <= 1) superSize = 1;
    const std::string path = ScreenshotPath(superSize, engine::DateTime::Now());
    // The callback holds its own copy of the path, so it does not depend on this function's local
    // still existing when it runs.
    engine::ScreenCapture::CaptureScreenshot(
        path, superSize, [path] { engine::Log::Info("Screenshot saved to location: " + path); });
}

std::string GameplayUtils::ScreenshotPath(int superSize, const engine::DateTime& now) {
    // Limited here as well because this function can be called directly; a factor of 0 would
    // otherwise put "0x0" in the name. On a 1920 x 1080 screen, factor 2 gives "3840x2160".
    if (superSize <= 1) superSize = 1;
    char stamp[32];
    // Zero padding gives every part two digits, so names of the same size sort by time within a
    // century.
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d-%02d%02d%02d", now.year % 100, now.month, now.day,
                  now.hour, now.minute, now.second);
    return engine::Application::PersistentDataPath() + "/screen-" +
           std::to_string(superSize * engine::Screen::Width()) + "x" +
           std::to_string(superSize * engine::Screen::Height()) + "-" + stamp + ".png";
}

float GameplayUtils::RememberedTimeScale() {
    return CurrentTimeScale();
}

void GameplayUtils::Reset() {
    CurrentTimeScale() = 1.0f;
}

}  // namespace DunorGame::GlobalComponent
