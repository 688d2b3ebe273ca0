#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/DataTypes.h"
#include "engine/data/Device.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"

int main(int argc, char** argv) {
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
    engine::RegisterCoreTypes();
    engine::RegisterDataTypes();
    engine::TypeRegistry::Instance().Freeze();
    if (!options->dataDir.empty()) engine::Application::SetPersistentDataPath(options->dataDir);
    // Layers, the collision matrix and execution orders must be in place before any object exists.
    engine::ProjectSettings::Load();
    engine::ProjectSettings::Apply();
    engine::Runtime runtime;
    engine::SceneManager::Install(runtime);
    std::string scene = options->scene;
    if (scene.empty()) {
        if (const engine::SceneEntry* first = engine::ProjectSettings::FirstScene()) scene = first->name;
    }
    if (scene.empty()) engine::Log::Error("no scene to start with: the project settings list none");
    else engine::SceneManager::LoadImmediately(scene);
    const double frame = 1.0 / 60.0;
    const double seconds = options->seconds.value_or(5.0);
    int frames = 0;
    for (double t = 0; t < seconds && !runtime.QuitRequested(); t += frame) {
        runtime.Tick(frame);
        ++frames;
    }
    runtime.Shutdown();
    std::printf("scene: %s\n", engine::SceneManager::ActiveSceneName().c_str());
    std::printf("frames: %d, fixed steps: %lld\n", frames, static_cast<long long>(runtime.FixedStepsRun()));
    return 0;
}
