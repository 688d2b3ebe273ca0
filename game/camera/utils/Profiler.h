#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace DunorGame::CameraSystem {

// Named stopwatches on the monotonic clock, for quick timing of camera work.
class Profiler {
  public:
    // Restarts the stopwatch, creating it on first use.
    static void Start(const std::string& name);
    static void Stop(const std::string& name);
    // One line per stopwatch: name + " " + ms + " [ms] | " + us + " [us]".
    static std::vector<std::string> GetResults();
    static void Clear() { timeSegments.clear(); }

  private:
    struct Stopwatch {
        std::chrono::steady_clock::time_point started;
        std::chrono::steady_clock::duration elapsed{};
        bool running = false;
    };
    static inline std::map<std::string, Stopwatch> timeSegments;
};

}  // namespace DunorGame::CameraSystem
