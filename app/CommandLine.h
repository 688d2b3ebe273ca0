#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool headless = false;
    bool fullscreen = false;
    std::optional<double> seconds;  // run this long, then quit
    std::optional<unsigned> seed;
    std::string dataDir;      // persistent data folder; empty means the default
    std::string scene;        // start here instead of the first scene
    bool cameraPath = false;  // fly the scene's camera path, as headless runs do
};

// Parses the command line; on a bad argument returns nothing and fills `error`.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
// Whether `dir` can be the data folder: a folder (made when missing) that takes files. Otherwise false
// with the reason in `error`.
bool CheckDataFolder(const std::string& dir, std::string& error);
std::string UsageText();

}  // namespace app
