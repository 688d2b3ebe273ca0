// Headless frames of the committed Game scene with its player walking and 30 animated humanoids
// walking around it, against the same frames of the same scene with the player and the humanoids
// taken out. "ratio" is the frame cost with the characters over the cost without them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/Boot.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "game/input/manager/InputManager.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmFrames = 30;
constexpr int kFrames = 240;
constexpr int kHumanoids = 30;

double MeanFrameUs(Runtime& runtime, bool walk) {
    auto step = [&] {
        // The player's stick held forward, as the input source would write it each frame.
        if (walk && DunorGame::InputSystem::InputManager::HasInstance())
            DunorGame::InputSystem::InputManager::Instance()->SetInput(
                DunorGame::InputSystem::InputType::Move, Vector2(0, 1));
        runtime.Tick(kFrame);
    };
    for (int i = 0; i < kWarmFrames; ++i) step();
    double total = 0;
    for (int i = 0; i < kFrames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        step();
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    }
    return total / kFrames;
}

bool LoadGame(Runtime& runtime) {
    app::BootOptions boot;
    boot.headless = true;
    app::InstallModules(runtime, boot);
    if (const SceneEntry* first = ProjectSettings::FirstScene()) SceneManager::LoadImmediately(first->name);
    return SceneManager::LoadImmediately("Game");
}

void BM_GameFramesWithCharacters(benchmark::State& state) {
    const auto data =
        std::filesystem::temp_directory_path() / ("dunor_characters_bench_" + std::to_string(::getpid()));
    Log::SetStderrLevel(LogLevel::Error);
    app::UseDataFolder(data.string());
    app::RegisterAllTypes();
    TypeRegistry::Instance().Freeze();
    app::ApplyProjectSettings();
    double without = 0, with = 0;
    for (auto _ : state) {
        {
            Runtime runtime;
            if (!LoadGame(runtime)) {
                state.SkipWithError("the Game scene did not load");
                return;
            }
            if (GameObject* player = GameObject::Find("Player")) DestroyImmediate(player);
            without = MeanFrameUs(runtime, false);
            runtime.Shutdown();
        }
        {
            Runtime runtime;
            if (!LoadGame(runtime)) {
                state.SkipWithError("the Game scene did not load");
                return;
            }
            GameObject* humanoid = ContentLoader::LoadTemplate("templates/characters/Humanoid.json");
            for (int i = 0; i < kHumanoids && humanoid; ++i) {
                const float a = 6.2831853f * static_cast<float>(i) / kHumanoids;
                GameObject* copy =
                    runtime.Instantiate(humanoid, Vector3(6 + 8 * std::sin(a), 0.15f, -432 + 8 * std::cos(a)),
                                        Quaternion::Euler(0, a * 57.29578f + 90, 0));
                // Walking round the circle on their own root motion.
                if (auto* animator = copy->GetComponent<Animator>()) animator->SetFloat("Speed", 1.5f);
            }
            with = MeanFrameUs(runtime, true);
            runtime.Shutdown();
        }
        state.SetIterationTime((with + without) * 1e-6);
    }
    state.counters["frame_us"] = without;
    state.counters["with_characters_frame_us"] = with;
    state.counters["ratio"] = without > 0 ? with / without : 0;
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_GameFramesWithCharacters)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
