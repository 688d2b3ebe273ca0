#pragma once

#include <string>

namespace engine {
class Runtime;
}

namespace app {

struct BootOptions {
    bool headless = false;
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
};

// Points the persistent data folder at `dataDir` (the default one when empty) and the log file and the
// preference store into it; returns the folder, created if need be.
std::string UseDataFolder(const std::string& dataDir);
// Every type of every module the game links, into the registry. Idempotent; the asset tests use it too.
void RegisterAllTypes();
// Project settings into the engine: layers, collisions, execution orders, gravity, quality presets.
// Before any object exists.
void ApplyProjectSettings();
// Adds every platform module to the runtime. Returns false when a window was asked for but the game
// had to fall back to headless.
bool InstallModules(engine::Runtime& runtime, const BootOptions& options);
// True when no display is reachable, so that the game should not try to open a window.
bool NoDisplay();

}  // namespace app
