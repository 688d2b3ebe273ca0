#pragma once

#include <string>

namespace engine {
struct DateTime;
}

namespace DunorGame::GlobalComponent {

// The common pause of the game (time scale 0 and the in-game sounds muted) and screenshots.
class GameplayUtils {
  public:
    // The time scale is exactly 0.
    static bool OnPause();
    // Remembers the time scale when it is above 0, so a second pause keeps the first value.
    static void PauseGame();
    // Unmutes and returns to the remembered time scale (1 when nothing was remembered).
    static void ResumeGame();

    // A PNG of the screen at superSize times its resolution (1 for anything below 2) in the
    // persistent data folder.
    static void PerformScreenshot();
    static void PerformScreenshot(int superSize);
    // persistent folder + "/screen-<W>x<H>-yyMMdd-HHmmss.png", the hour on the 24-hour clock so that
    // the captures of one day never overwrite each other.
    static std::string ScreenshotPath(int superSize, const engine::DateTime& now);

    static float RememberedTimeScale();
    // Forgets the remembered scale, as a new run does (tests).
    static void Reset();
};

}  // namespace DunorGame::GlobalComponent
