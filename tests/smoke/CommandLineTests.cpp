// The game binary's command line: every unusable argument is refused with a clear message and exit
// status 2 before anything runs, and one headless road run twice writes the same log.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunCommand.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;

using Result = testing_support::CommandResult;

Result RunGame(const std::string& args, const char* errors = "2>&1") {
    return testing_support::RunCommand(std::string("'") + DUNOR_BINARY + "' " + args, errors);
}

class CommandLine : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("dunor-cli-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }
    std::string Data(const std::string& name) const { return "--data-dir '" + (dir_ / name).string() + "'"; }
    fs::path dir_;
};

struct Refusal {
    std::string args;
    std::string message;
    bool beforeStart = true;  // refused before the game starts, or once the scene list is read
};

TEST_F(CommandLine, UnusableArgumentsAreRefusedWithStatusTwo) {
    std::ofstream(dir_ / "a-file") << "not a folder";
    const std::string seed = "--seed needs a whole number from 0 to 4294967295";
    const std::string seconds = "--seconds needs a finite non-negative decimal number";
    const std::vector<Refusal> cases = {
        {"--seed 1e20", seed},
        {"--seed -1", seed},
        {"--seed 4294967296", seed},
        {"--seed 2.5", seed},
        {"--seconds 1e999", seconds},
        {"--seconds inf", seconds},
        {"--seconds nan", seconds},
        {"--seconds 0x1", seconds},
        {"--seconds -1", seconds},
        {"--seconds ''", seconds},
        {"--scene ''", "--scene needs a scene name, got empty text"},
        {"--data-dir ''", "--data-dir needs a folder, got empty text"},
        {"--headless --seconds 1 --scene Nowhere " + Data("scene"), "--scene: no scene \"Nowhere\"", false},
        {"--data-dir '" + (dir_ / "a-file").string() + "'", "\" is not a folder"},
        {"--data-dir '" + (dir_ / "a-file" / "below").string() + "'", "\" cannot be created"},
        // A folder that takes no file, whoever runs the test.
        {"--data-dir /proc/self", "--data-dir \"/proc/self\" cannot be written"},
    };
    for (const Refusal& c : cases) {
        const Result r = RunGame(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find("dunor: "), std::string::npos) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
        if (c.beforeStart) {
            EXPECT_EQ(r.output.find("Dunor starting"), std::string::npos) << c.args;
        }
        EXPECT_EQ(r.output.find("frames:"), std::string::npos) << c.args;
    }
}

TEST_F(CommandLine, ValidEdgesRunAndAMissingLogFileIsReported) {
    fs::create_directories(dir_ / "logless" / "dunor.log");  // a folder where the log file would go
    const Result r = RunGame("--headless --seed 4294967295 --seconds 0.1 " + Data("logless"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(
        r.output.find("cannot create the log file \"" + (dir_ / "logless" / "dunor.log").string() + "\""),
        std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("frames: "), std::string::npos) << r.output;
}

// The lines of a run's text, with the data folder's name and any clock time taken out. The save
// cycle's report is left out: its writes come back from the save worker a frame or two apart.
std::vector<std::string> Lines(std::istream& in, const fs::path& dir) {
    const std::regex clock(R"(\d{4}-\d\d-\d\d[ T]\d\d:\d\d:\d\d(\.\d+)?Z?)");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.find("BaseProfile: saved ") != std::string::npos) continue;
        for (size_t at; (at = line.find(dir.string())) != std::string::npos;)
            line.replace(at, dir.string().size(), "<data>");
        lines.push_back(std::regex_replace(line, clock, "<time>"));
    }
    return lines;
}

void ExpectSameLines(const std::vector<std::string>& a, const std::vector<std::string>& b, const char* what) {
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        ASSERT_EQ(i < a.size() ? a[i] : "<end>", i < b.size() ? b[i] : "<end>") << what << " line " << i + 1;
    }
}

// The road through the menu into the game and back loads scenes asynchronously; headless, it is a
// function of the command line alone, however busy the machine is: the same steps in the same frames.
TEST_F(CommandLine, AHeadlessRoadRepeatsLineForLine) {
    std::vector<std::vector<std::string>> outputs, logs;
    for (const char* run : {"first", "second"}) {
        const Result r = RunGame("--smoke menu-to-win --seed 7 " + Data(run), "2>/dev/null");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::istringstream output(r.output);
        outputs.push_back(Lines(output, dir_ / run));
        std::ifstream log(dir_ / run / "dunor.log");
        logs.push_back(Lines(log, dir_ / run));
    }
    ASSERT_GT(logs[0].size(), 5u);
    ASSERT_NE(outputs[0].back().find("frames"), std::string::npos) << outputs[0].back();
    ExpectSameLines(outputs[0], outputs[1], "output");
    ExpectSameLines(logs[0], logs[1], "log");
}

}  // namespace
}  // namespace cli_test
