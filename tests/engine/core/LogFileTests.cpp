// The log file: every line carries the local time to the millisecond ahead of its level and text.
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

// The wall clock shifted by the zone's offset, down to the second, in the file's format.
std::string ShiftedStamp(std::time_t t, long offsetSeconds) {
    t += offsetSeconds;
    std::tm utc{};
    gmtime_r(&t, &utc);
    char out[24];
    std::strftime(out, sizeof out, "%Y-%m-%d %H:%M:%S", &utc);
    return out;
}

TEST(LogFile, LinesStartWithTheLocalTimeToTheMillisecond) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("dunor-log-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(file);
    // A zone far from UTC, with a half-hour part, so that a stamp in UTC or in whole hours shows.
    const char* oldZone = std::getenv("TZ");
    const std::string restore = oldZone ? oldZone : "";
    setenv("TZ", "XYZ-05:30", 1);
    tzset();
    constexpr long kOffset = 5 * 3600 + 30 * 60;

    engine::Log::SetStderrEnabled(false);
    // The precise clock, as the log reads it: time() may lag it by a tick across a second change.
    const std::time_t before = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    engine::Log::SetFile(file.string());
    engine::Log::Info("first line");
    engine::Log::Warning("second line");
    engine::Log::SetFile("");
    const std::time_t after = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    engine::Log::SetStderrEnabled(true);
    if (oldZone)
        setenv("TZ", restore.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::filesystem::remove(file);
    ASSERT_EQ(lines.size(), 2u);
    const std::regex shape(R"((\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)\.\d{3} (info|warning): (first|second) line)");
    const std::string from = ShiftedStamp(before, kOffset), to = ShiftedStamp(after, kOffset);
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, shape));
        // The fixed-width format sorts as the time does.
        EXPECT_LE(from, m[1].str());
        EXPECT_GE(to, m[1].str());
    }
    EXPECT_NE(lines[0].find(" info: first line"), std::string::npos);
    EXPECT_NE(lines[1].find(" warning: second line"), std::string::npos);
}

}  // namespace
