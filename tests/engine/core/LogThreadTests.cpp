/*
 * Checks that log lines written by several threads at once arrive complete, none missing and each
 * thread's own in order. Four threads write 300 numbered lines each to a file while a capture
 * counts them in memory. The file is then read back and each line is matched against one strict
 * pattern; how the threads interleave is left open.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"

using namespace engine;

namespace {

// The save worker, the preference writer and the SDK threads log while the main thread does.
TEST(LogThreads, LinesFromSeveralThreadsReachTheFileWholeAndInTheirOrder) {
    constexpr int kThreads = 4, kLines = 300;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("dunor-log-threads-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(file);
    Log::SetStderrEnabled(false);
    Log::SetFile(file.string());
    {
        LogCapture capture;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([t] {
                for (int i = 0; i < kLines; ++i) {
                    const std::string text = "worker " + std::to_string(t) + " line " + std::to_string(i);
                    if (i % 3 == 2)
                        Log::Warning(text);
                    else
                        Log::Info(text);
                }
            });
        // Joined before the count, so that no thread is still logging when the entries are read or
        // the capture ends.
        for (std::thread& th : threads) th.join();
        EXPECT_EQ(static_cast<int>(capture.Entries().size()), kThreads * kLines);
    }
    Log::SetFile("");
    Log::SetStderrEnabled(true);

    std::ifstream in(file);
    ASSERT_TRUE(in.is_open());
    // A line of the file: its time stamp, the level and the text.
    const std::regex shape(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (info|warning): worker (\d) line (\d+))");
    // A missing key reads as 0, which is the first number of each thread.
    std::map<int, int> next;  // per thread, the line number expected next
    int total = 0;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, shape)) << "torn or mixed line: " << line;
        const int t = std::stoi(m[2]), i = std::stoi(m[3]);
        EXPECT_EQ(i, next[t]) << "thread " << t << " out of order";
        EXPECT_EQ(m[1] == "warning", i % 3 == 2) << line;
        next[t] = i + 1;
        ++total;
    }
    EXPECT_EQ(total, kThreads * kLines);
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kLines);
    std::filesystem::remove(file);
}

}  // namespace
