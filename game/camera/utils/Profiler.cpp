/*
 * Keeps stopwatches in one static map, keyed by name; Start zeroes one, Stop banks its time and
 * GetResults formats them all in name order.
 */
#include "game/camera/utils/Profiler.h"

namespace DunorGame::CameraSystem {

using Clock = std::chrono::steady_clock;

void Profiler::Start(const std::string& name) {
    Stopwatch& s = timeSegments[name];
    s.elapsed = {};
    s.running = true;
    s.started = Clock::now();
}

void Profiler::Stop(const std::string& name) {
    // Uses find because operator[] would create an entry for an unknown name.
    auto it = timeSegments.find(name);
    if (it == timeSegments.end() || !it->second.running) return;
    it->second.elapsed += Clock::now() - it->second.started;
    it->second.running = false;
}

std::vector<std::string> Profiler::GetResults() {
    std::vector<std::string> lines;
    for (const auto& [name, s] : timeSegments) {
        // A running stopwatch is read without being stopped.
        const auto elapsed = s.running ? s.elapsed + (Clock::now() - s.started) : s.elapsed;
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
        // Milliseconds are cut, not rounded: 2500 us prints as 2 ms.
        lines.push_back(name + " " + std::to_string(us / 1000) + " [ms] | " + std::to_string(us) + " [us]");
    }
    return lines;
}

}  // namespace DunorGame::CameraSystem
