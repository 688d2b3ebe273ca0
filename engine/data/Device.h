#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4
};

// The screen as the game sees it. The renderer sets the size from its window; headless runs keep
// 1280 x 720. Main thread only.
class Screen {
  public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    static int Width();
    static int Height();
    static void SetSize(int width, int height);
    // Dots per inch; 0 when the display does not say.
    static float Dpi();
    static void SetDpi(float dpi);
    static int SleepTimeout();
    static void SetSleepTimeout(int timeout);
    static bool FullScreen();
    static void SetFullScreen(bool fullScreen);
    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
    // Back to the headless defaults (tests).
    static void Reset();
};

class SystemInfo {
  public:
    // Physical memory in megabytes; 0 when unknown.
    static int SystemMemorySize();
    static std::string DeviceModel();
    static std::string OperatingSystem();
};

class Application {
  public:
    // Saves, logs and screenshots: the folder set by --data-dir, else $XDG_DATA_HOME/dunor, else
    // ~/.local/share/dunor. Created on first use.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // The install data: the asset root.
    static std::string DataPath();
    static std::string Platform();
    static std::string Version();  // from the project settings
    static std::string ProductName();
    static bool IsEditor() { return false; }
    static bool IsDebugBuild();
    // Asks the runtime to stop after the current frame.
    static void Quit();
    // Hands an http, https or mailto address to the desktop's opener as one argument, without a
    // shell. False (and nothing run) for any other address.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableUrl(std::string_view url);
    // The opener program ("xdg-open"); tests point it at a recorder.
    static void SetUrlOpener(std::string program);
};

// Local wall-clock time.
struct DateTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    static DateTime Now();
};

}  // namespace engine
