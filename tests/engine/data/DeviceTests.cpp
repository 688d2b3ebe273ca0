/*
 * Checks the engine's view of the machine it runs on: screen, memory, data folder, URL opener,
 * clock and quitting. Where possible the expected value comes from an independent source, such as
 * /proc/meminfo or localtime_r. Screen and Application keep their settings in static state, so the
 * fixture resets the screen before a test and restores the opener and data path after it. Tests
 * that need files work in a temporary folder that TearDown deletes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/Device.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "dunor-device-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Screen::Reset();
    }
    void TearDown() override {
        Application::SetUrlOpener("xdg-open");
        Application::SetPersistentDataPath("");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(DeviceTest, ScreenStartsAtTheHeadlessDefaults) {
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 720);
    EXPECT_EQ(Screen::Dpi(), 0.0f);
    Screen::SetSleepTimeout(Screen::kNeverSleep);
    EXPECT_EQ(Screen::SleepTimeout(), -1);
    Screen::SetSize(1920, 1080);
    // Neither number may be taken over, so both sizes below must still be those of the call
    // before.
    Screen::SetSize(0, -5);  // not a size: ignored
    EXPECT_EQ(Screen::Width(), 1920);
    EXPECT_EQ(Screen::Height(), 1080);
}

// The first line of /proc/meminfo holds MemTotal in kB. Integer division by 1024 gives whole
// megabytes, so 16384000 becomes 16000. The key is checked first so that another layout fails
// clearly.
TEST_F(DeviceTest, SystemMemoryMatchesTheKernelFigure) {
    std::ifstream in("/proc/meminfo");
    std::string key;
    long long kb = 0;
    in >> key >> kb;
    ASSERT_EQ(key, "MemTotal:");
    EXPECT_EQ(SystemInfo::SystemMemorySize(), static_cast<int>(kb / 1024));
}

TEST_F(DeviceTest, PersistentDataFolderIsCreatedOnFirstUse) {
    // Two missing levels, so the parents have to be created too. Setting the path creates nothing;
    // asking for it does.
    const fs::path chosen = dir_ / "chosen" / "deep";
    Application::SetPersistentDataPath(chosen.string());
    EXPECT_FALSE(fs::exists(chosen));
    EXPECT_EQ(Application::PersistentDataPath(), chosen.string());
    EXPECT_TRUE(fs::is_directory(chosen));

    // An empty path drops the override, and the folder then follows XDG_DATA_HOME with "dunor"
    // appended.
    Application::SetPersistentDataPath("");
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, because setenv may invalidate the pointer that getenv returned. Later, old
    // serves only to tell a variable that was set from one that was not.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
    EXPECT_EQ(Application::PersistentDataPath(), (dir_ / "xdg" / "dunor").string());
    EXPECT_TRUE(fs::is_directory(dir_ / "xdg" / "dunor"));
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST_F(DeviceTest, OnlyWebAndMailAddressesAreOpened) {
    // The scheme is matched without regard to case.
    for (const char* url : {"http://example.com", "HTTPS://example.com/a?b=c", "mailto:someone@example.com"})
        EXPECT_TRUE(Application::IsOpenableUrl(url)) << url;
    // Refused here are an address with nothing after the scheme, other schemes, a leading dash
    // that a program could take for an option, a line break inside the address, and a missing
    // scheme.
    for (const char* url : {"", "https://", "ftp://example.com", "file:///etc/passwd", "javascript:alert(1)",
                            "-x https://example.com", "https://exa\nmple.com", "example.com"})
        EXPECT_FALSE(Application::IsOpenableUrl(url)) << url;
}

// The address reaches the opener as one argument, shell characters and all.
TEST_F(DeviceTest, OpenUrlPassesOneArgumentWithoutAShell) {
    const fs::path out = dir_ / "args.txt";
    const fs::path script = dir_ / "opener.sh";
    // The script writes the argument count and the first argument to a temporary name and then
    // renames it. The file the test waits for therefore appears with its full content.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << (dir_ / "args.tmp").string()
                          << "'\nmv '" << (dir_ / "args.tmp").string() << "' '" << out.string() << "'\n";
    chmod(script.c_str(), 0755);
    Application::SetUrlOpener(script.string());

    const std::string url = "https://example.com/a b;touch " + (dir_ / "pwned").string() + "&$(id)";
    ASSERT_TRUE(Application::OpenURL(url));
    // The opener runs as a separate process, so the test polls for its result, for at most 500
    // times 10 ms, about five seconds.
    for (int i = 0; i < 500 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "1|" + url);
    // A shell would have run the touch command after the semicolon and made this file.
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));

    LogCapture log;
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
}

TEST_F(DeviceTest, LocalTimeAgreesWithTheCLibrary) {
    const std::time_t before = std::time(nullptr);
    const DateTime now = DateTime::Now();
    std::tm local{};
    localtime_r(&before, &local);
    // The C library counts years from 1900 and months from 0, hence the two offsets.
    EXPECT_EQ(now.year, local.tm_year + 1900);
    EXPECT_EQ(now.month, local.tm_mon + 1);
    EXPECT_EQ(now.day, local.tm_mday);
    EXPECT_EQ(now.hour, local.tm_hour);
    EXPECT_GE(now.millisecond, 0);
    EXPECT_LT(now.millisecond, 1000);
}

TEST_F(DeviceTest, QuitAsksTheRuntimeToStop) {
    Runtime rt;
    EXPECT_FALSE(rt.QuitRequested());
    Application::Quit();
    EXPECT_TRUE(rt.QuitRequested());
    EXPECT_FALSE(Application::IsEditor());
}

}  // namespace
}  // namespace engine
