// The game killed with SIGKILL in the middle of a run loses at most its last save cycle: every key the
// registry listed when the last save cycle finished loads back with a value, and a profile saved before
// the run is intact.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/data/PreferenceStore.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/profile/BaseProfile.h"

using DunorGame::GlobalComponent::BaseProfile;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The registry size the last finished save cycle reported, and how many cycles finished.
std::pair<int, int> LastSave(const std::string& log) {
    static const std::regex line(R"(BaseProfile: saved \d+ keys; (\d+) keys registered)");
    int cycles = 0, registered = -1;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
        ++cycles;
        registered = std::stoi((*it)[1]);
    }
    return {cycles, registered};
}

class ProfileKill : public ::testing::Test {
  protected:
    void SetUp() override {
        DunorGame::RegisterGameCoreTypes();
        dir_ = fs::temp_directory_path() / ("dunor-kill-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::PreferenceStore::SetDefaultPath((dir_ / "prefs.sqlite").string());
    }
    void TearDown() override {
        BaseProfile::Reset();
        engine::PreferenceStore::SetDefaultPath("");
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(ProfileKill, KilledMidRunTheStoreHoldsEverythingUpToTheLastFinishedCycle) {
    // A profile from an earlier session.
    BaseProfile::Reset();
    BaseProfile::Load();
    BaseProfile::StoreValue(4321, "Money");
    BaseProfile::StoreArray<std::string>({"Jump", "Shoot"}, "CompletedTrainingsArray");
    BaseProfile::MainThreadSerialize();
    BaseProfile::Reset();

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string data = dir_.string();
        execl(DUNOR_BINARY, DUNOR_BINARY, "--headless", "--seconds", "600", "--data-dir", data.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // Kill it a while after its first cycle that saved something (cycles that save nothing say nothing),
    // while it runs on through further cycles.
    const fs::path logFile = dir_ / "dunor.log";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (LastSave(ReadAll(logFile)).first < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended on its own before it was killed";
    const auto [cycles, registered] = LastSave(ReadAll(logFile));
    ASSERT_GE(cycles, 1) << ReadAll(logFile);

    engine::PreferenceStore::Instance().Reload();
    ASSERT_TRUE(engine::PreferenceStore::Instance().IsPersistent());
    engine::LogCapture log;
    BaseProfile::Load();
    const std::vector<std::string> keys = BaseProfile::ListOfKeys();
    ASSERT_GE(static_cast<int>(keys.size()), registered);
    for (int i = 0; i < registered; ++i) EXPECT_TRUE(BaseProfile::HasValue(keys[i])) << keys[i];
    EXPECT_EQ(BaseProfile::GetValue<int>("Money"), 4321);
    EXPECT_EQ(BaseProfile::ResolveArray<std::string>("CompletedTrainingsArray"),
              (std::vector<std::string>{"Jump", "Shoot"}));
}

}  // namespace
