// The first launch on a fresh data folder measures the device and stores a quality level; the next
// launch goes straight to the menu. Runs the game binary twice on a temporary data folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "engine/data/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLoaded = "scene \"PerformanceDetecting\" loaded";

// Everything the run printed, stdout and log alike.
std::string RunGame(const std::string& args) {
    const std::string command = std::string(DUNOR_BINARY) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << out;
    return out;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

std::string Errors(const std::string& out) {
    std::string errors;
    static const std::regex line(R"((^|\n)(error: [^\n]*))");
    for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it)
        errors += (*it)[2].str() + "\n";
    return errors;
}

// The stored profile value of a key: the text inside {"$content": ..., "$type": ...}.
std::string StoredContent(engine::PreferenceStore& store, const std::string& key) {
    static const std::regex content(R"(^\{"\$content":(.*),"\$type":"[^"]*"\}$)");
    const std::string text = store.GetString("v1_3_" + key, "<none>");
    std::smatch m;
    return std::regex_match(text, m, content) ? m[1].str() : text;
}

class FirstRun : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("dunor-first-run-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Launch(const std::string& mode, int seconds) {
        return RunGame(mode + " --seconds " + std::to_string(seconds) + " --data-dir " + dir_.string());
    }

    fs::path dir_;
};

// Headless frames run at a fixed 60 a second, so the measurement always ends at the Ultra level. They
// also run faster than real time while the first scene loads the menu in the background, so both
// launches get ample game time.
TEST_F(FirstRun, HeadlessMeasuresOnceThenGoesStraightToTheMenu) {
    const std::string first = Launch("--headless", 30);
    EXPECT_EQ(Count(first, kLoaded), 1) << first;
    EXPECT_EQ(Count(first, "PerformanceDetecting: score"), 1) << first;
    EXPECT_NE(first.find("quality UltraQuality (9)"), std::string::npos) << first;
    EXPECT_NE(first.find("scene: Menu"), std::string::npos) << "the run ends back in the menu\n" << first;
    EXPECT_EQ(Errors(first), "");
    {
        engine::PreferenceStore store((dir_ / "prefs.sqlite").string());
        EXPECT_EQ(StoredContent(store, "PerformanceDetected"), "true");
        EXPECT_EQ(StoredContent(store, "QualityLevel"), "9");
        EXPECT_EQ(StoredContent(store, "FarClipPlane"), "650");
    }

    const std::string second = Launch("--headless", 30);
    EXPECT_EQ(Count(second, kLoaded), 0) << second;
    EXPECT_NE(second.find("scene: Menu"), std::string::npos) << second;
    EXPECT_EQ(Errors(second), "");
}

// In the window the frame rate is real, so the level depends on the machine; a device found too
// slow keeps the flag unset and is measured again, as the next launch shows.
TEST_F(FirstRun, InTheWindowMeasuresAndStoresALevel) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    const std::string first = Launch("", 20);
    ASSERT_EQ(Count(first, kLoaded), 1) << first;
    ASSERT_EQ(Count(first, "PerformanceDetecting: score"), 1) << first;
    const bool tooSlow = first.find("too slow") != std::string::npos;
    EXPECT_EQ(Errors(first), "");
    {
        engine::PreferenceStore store((dir_ / "prefs.sqlite").string());
        const std::string level = StoredContent(store, "QualityLevel");
        EXPECT_TRUE(level == "6" || level == "7" || level == "8" || level == "9") << level;
        EXPECT_EQ(StoredContent(store, "PerformanceDetected"), tooSlow ? "false" : "true");
    }
    const std::string second = Launch("", 5);
    EXPECT_EQ(Count(second, kLoaded), tooSlow ? 1 : 0) << second;
}

}  // namespace
