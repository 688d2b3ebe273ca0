/*
 * Turns the command line into a running game and an exit code. Options are parsed and checked
 * first, so a bad argument ends the run with code 2 before any runtime exists. Types are then
 * registered and frozen and the project settings applied, an order that scene loading relies on.
 * The runtime lives in an inner block, where modules are installed, one or two scenes loaded, and
 * frames ticked until a quit request or the time limit.
 */
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "app/CommandLine.h"
#include "app/Smoke.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/render/Window.h"
#include "game/core/devcamera/DebugFlyCamera.h"

namespace {

// Headless frames are simulated at a fixed rate, as fast as the machine goes, so that a run is
// repeatable; in the window the frame time is measured.
constexpr double kHeadlessFrame = 1.0 / 60.0;

// A scene named in the options wins over the first one in the project settings. With neither, the
// result is an empty string, which main reports as an error with exit code 1.
std::string StartScene(const app::Options& options) {
    if (!options.scene.empty()) return options.scene;
    if (const engine::SceneEntry* first = engine::ProjectSettings::FirstScene()) return first->name;
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    // Sees the raw arguments before the parser does, and when it takes over, its code becomes the
    // process exit code.
    if (int code = 0; app::RunSmokeIfAsked(argc, argv, code)) return code;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseCommandLine(args, error);
    if (!options) {
        std::fprintf(stderr, "dunor: %s\n%s", error.c_str(), app::UsageText().c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", app::UsageText().c_str());
        return 0;
    }
    if (!options->dataDir.empty() && !app::CheckDataFolder(options->dataDir, error)) {
        std::fprintf(stderr, "dunor: %s\n", error.c_str());
        return 2;
    }
    // The call inside the message also selects the data folder, so it must stay even if the log
    // line goes.
    engine::Log::Info("Dunor starting; data folder " + app::UseDataFolder(options->dataDir));
    if (options->seed) engine::Random::InitState(*options->seed);

    app::RegisterAllTypes();
    engine::TypeRegistry::Instance().Freeze();
    // Layers, the collision matrix and execution orders must be in place before any object exists.
    app::ApplyProjectSettings();
    if (!options->scene.empty() && !engine::ProjectSettings::FindScene(options->scene)) {
        std::fprintf(stderr, "dunor: --scene: no scene \"%s\" in the project's scene list\n", options->scene.c_str());
        return 2;
    }

    app::BootOptions boot;
    boot.headless = options->headless || app::NoDisplay();
    boot.fullscreen = options->fullscreen;
    int exitCode = 0;
    {
        engine::Runtime runtime;
        app::InstallModules(runtime, boot);
        // Asked only after the modules are installed, and from the window itself rather than from
        // the boot request.
        const bool headless = engine::Window::IsHeadless();
        DunorGame::GlobalComponent::CameraPathFollower::Requested = options->cameraPath;

        std::string scene = StartScene(*options);
        if (scene.empty()) {
            engine::Log::Error("no scene to start with: the project settings list none");
            exitCode = 1;
        } else {
            // The first scene holds the services that outlive scenes (the profile store, the main-thread
            // executer), so a run that starts elsewhere loads it first.
            const engine::SceneEntry* first = engine::ProjectSettings::FirstScene();
            if (first && first->name != scene) engine::SceneManager::LoadImmediately(first->name);
            engine::SceneManager::LoadImmediately(scene);
        }

        // Without a given limit, a headless run simulates 5 seconds, about 300 frames of 1/60,
        // while a negative limit lets a windowed run go on until quit.
        const double limit = options->seconds.value_or(headless ? 5.0 : -1.0);
        double elapsed = 0;
        int frames = 0;
        // Taken after the scenes have loaded, so the first measured frame does not include the
        // loading time.
        auto last = std::chrono::steady_clock::now();
        while (exitCode == 0 && !runtime.QuitRequested() && (limit < 0 || elapsed < limit)) {
            double dt = kHeadlessFrame;
            if (!headless) {
                auto now = std::chrono::steady_clock::now();
                dt = std::chrono::duration<double>(now - last).count();
                last = now;
            }
            runtime.Tick(dt);
            elapsed += dt;
            ++frames;
        }
        runtime.Shutdown();
        std::printf("scene: %s\n", engine::SceneManager::ActiveSceneName().c_str());
        std::printf("frames: %d, fixed steps: %lld\n", frames,
                    static_cast<long long>(runtime.FixedStepsRun()));
    }
    engine::Log::Info("Dunor stopped");
    return exitCode;
}
