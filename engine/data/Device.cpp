/*
 * Answers the game's questions about the machine and the running program, and passes on its
 * requests to quit or open an address. Screen values are plain stored state without a lock,
 * changed through the setters. The data folder and the opener program share one mutex, since both
 * can be replaced at run time. Memory, model, system name and clock are read afresh from Linux on
 * each call, with a fallback where a source can fail.
 */
#include "engine/data/Device.h"

#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/ProjectSettings.h"

namespace engine {

namespace {

// These initial values are also what Screen::Reset goes back to.
struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 0;
    int sleepTimeout = Screen::kSystemSetting;
    bool fullScreen = false;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
};

ScreenState& ScreenData() {
    static ScreenState s;
    return s;
}

// `created` speaks of the folder now in `persistent`, so the two must change together under the
// mutex.
struct AppState {
    std::mutex mutex;
    std::string persistent;
    bool created = false;
    std::string opener = "xdg-open";
};

AppState& App() {
    // Never deleted, so it can still be used by destructors of static objects at exit.
    static AppState* s = new AppState();
    return *s;
}

// A variable set to empty text counts as unset. The last resort is a folder relative to the
// working directory.
std::string DefaultPersistentPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/dunor";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/dunor";
    return ".dunor";
}

// A file that cannot be opened gives an empty text, just as a blank first line does.
std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

}  // namespace

int Screen::Width() {
    return ScreenData().width;
}
int Screen::Height() {
    return ScreenData().height;
}
// Each side is checked on its own: SetSize(0, 600) changes the height and keeps the width.
void Screen::SetSize(int width, int height) {
    if (width > 0) ScreenData().width = width;
    if (height > 0) ScreenData().height = height;
}
float Screen::Dpi() {
    return ScreenData().dpi;
}
void Screen::SetDpi(float dpi) {
    ScreenData().dpi = dpi > 0 ? dpi : 0;
}
int Screen::SleepTimeout() {
    return ScreenData().sleepTimeout;
}
void Screen::SetSleepTimeout(int timeout) {
    ScreenData().sleepTimeout = timeout;
}
bool Screen::FullScreen() {
    return ScreenData().fullScreen;
}
void Screen::SetFullScreen(bool fullScreen) {
    ScreenData().fullScreen = fullScreen;
}
ScreenOrientation Screen::Orientation() {
    return ScreenData().orientation;
}
void Screen::SetOrientation(ScreenOrientation orientation) {
    ScreenData().orientation = orientation;
}
void Screen::Reset() {
    ScreenData() = ScreenState();
}

int SystemInfo::SystemMemorySize() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    long long kb = 0;
    std::string unit;
    // Reads groups of name, number and unit until the wanted one turns up. The number is in kB, so
    // 16384000 gives 16000 megabytes.
    while (in >> key >> kb >> unit)
        if (key == "MemTotal:") return static_cast<int>(kb / 1024);
    return 0;
}

std::string SystemInfo::DeviceModel() {
    std::string model = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    return model.empty() ? "Linux PC" : model;
}

std::string SystemInfo::OperatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

std::string Application::PersistentDataPath() {
    AppState& s = App();
    std::lock_guard lock(s.mutex);
    if (s.persistent.empty()) s.persistent = DefaultPersistentPath();
    // Tried once per path: after a failure the error is not logged again and the path is still
    // returned.
    if (!s.created) {
        std::error_code ec;
        std::filesystem::create_directories(s.persistent, ec);
        if (ec) Log::Error("cannot create the data folder " + s.persistent + ": " + ec.message());
        s.created = true;
    }
    return s.persistent;
}

void Application::SetPersistentDataPath(std::string path) {
    AppState& s = App();
    std::lock_guard lock(s.mutex);
    // An empty path brings back the default on the next PersistentDataPath call, which also
    // creates the new folder.
    s.persistent = std::move(path);
    s.created = false;
}

std::string Application::DataPath() {
    return Assets::Root();
}

std::string Application::Platform() {
    return "Linux";
}

std::string Application::Version() {
    const std::string& v = ProjectSettings::Data().version;
    return v.empty() ? "0.0" : v;
}

std::string Application::ProductName() {
    const std::string& n = ProjectSettings::Data().productName;
    return n.empty() ? "Dunor" : n;
}

bool Application::IsDebugBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

void Application::Quit() {
    // Does nothing when there is no current runtime.
    if (Runtime* rt = Runtime::Current()) rt->RequestQuit();
}

bool Application::IsOpenableUrl(std::string_view url) {
    // Refuses control characters. The cast keeps bytes of 0x80 and above, as in UTF-8 text, from
    // counting as negative and being refused with them.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    std::string lower(url.substr(0, 8));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view scheme : {"http://", "https://", "mailto:"})
        if (lower.rfind(scheme, 0) == 0 && url.size() > scheme.size()) return true;
    return false;
}

void Application::SetUrlOpener(std::string program) {
    AppState& s = App();
    std::lock_guard lock(s.mutex);
    s.opener = std::move(program);
}

bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("not opening \"" + std::string(url) +
                     "\": only http, https and mailto addresses are opened");
        return false;
    }
    // Copied out so that the mutex is not held across fork. Both strings are built beforehand too,
    // leaving the children nothing to allocate.
    std::string opener;
    {
        std::lock_guard lock(App().mutex);
        opener = App().opener;
    }
    std::string address(url);
    char* argv[] = {opener.data(), address.data(), nullptr};
    // Two forks, so that the opener is never our zombie and we wait only for the short-lived middle one.
    const pid_t child = fork();
    if (child < 0) {
        Log::Error("cannot start " + opener);
        return false;
    }
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(argv[0], argv);
            // Reached only if execvp fails. _exit skips the exit handlers and buffered output
            // inherited from the parent.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait, which is then simply repeated.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // True means that the second fork worked; whether the opener itself ran is not reported back.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

DateTime DateTime::Now() {
    // One clock reading serves all fields, so the milliseconds belong to the same second as the
    // rest.
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    DateTime d;
    // tm counts years from 1900 and months from 0.
    d.year = local.tm_year + 1900;
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    d.hour = local.tm_hour;
    d.minute = local.tm_min;
    d.second = local.tm_sec;
    d.millisecond = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return d;
}

}  // namespace engine
