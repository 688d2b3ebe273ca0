// Headless frames of the committed Game scene with its player walking and 30 animated humanoids
// walking around it, against the same frames of the same scene without the humanoids and with the
// player standing inert. "ratio" is the median frame cost with the characters over the cost without them.
// The pedestrians case takes 20 walking pedestrians from the pool onto the sidewalks by the start (the
// scene's own respawned NPCs walk on both sides); "ratio" is the median frame with them over without.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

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
#include "game/core/pool/PoolManager.h"
#include "game/input/manager/InputManager.h"
#include "game/npc/base/BaseNPC.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmFrames = 120;
constexpr int kFrames = 600;
constexpr int kHumanoids = 30;
constexpr int kPedestrians = 20;

double MeanFrameUs(Runtime& runtime, bool walk) {
    auto step = [&] {
        // The player's stick held forward, as the input source would write it each frame.
        if (walk && DunorGame::InputSystem::InputManager::HasInstance())
            DunorGame::InputSystem::InputManager::Instance()->SetInput(
                DunorGame::InputSystem::InputType::Move, Vector2(0, 1));
        runtime.Tick(kFrame);
    };
    for (int i = 0; i < kWarmFrames; ++i) step();
    std::vector<double> us;
    for (int i = 0; i < kFrames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        step();
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    // The median: the machine's other work lands on a few frames, not on the middle one.
    std::nth_element(us.begin(), us.begin() + kFrames / 2, us.end());
    return us[kFrames / 2];
}

// Types and project settings once per process, whichever case runs first.
void RegisterOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    app::RegisterAllTypes();
    TypeRegistry::Instance().Freeze();
    app::ApplyProjectSettings();
}

bool LoadGame(Runtime& runtime) {
    app::BootOptions boot;
    boot.headless = true;
    app::InstallModules(runtime, boot);
    if (const SceneEntry* first = ProjectSettings::FirstScene()) SceneManager::LoadImmediately(first->name);
    return SceneManager::LoadImmediately("Game");
}

// The mean frame of the Game scene, with its player walking and the humanoids around it, or with the
// player taken out.
double Frames(benchmark::State& state, bool characters) {
    Runtime runtime;
    if (!LoadGame(runtime)) {
        state.SkipWithError("the Game scene did not load");
        return 0;
    }
    if (!characters) {
        // The player stays findable (the services that look it up by type would search every frame
        // without it) but neither animates nor steps.
        if (GameObject* player = GameObject::Find("Player"))
            for (Component* c : player->Components())
                if (auto* b = dynamic_cast<Behaviour*>(c)) b->SetEnabled(false);
    } else if (GameObject* humanoid =
                   ContentLoader::LoadTemplate("templates/characters/HumanoidShowcase.json")) {
        for (int i = 0; i < kHumanoids; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kHumanoids;
            GameObject* copy =
                runtime.Instantiate(humanoid, Vector3(6 + 8 * std::sin(a), 0.15f, -432 + 8 * std::cos(a)),
                                    Quaternion::Euler(0, a * 57.29578f + 90, 0));
            // Walking round the circle on their own root motion.
            if (auto* animator = copy->GetComponent<Animator>()) animator->SetFloat("Speed", 1.5f);
        }
    }
    const double us = MeanFrameUs(runtime, characters);
    runtime.Shutdown();
    return us;
}

void BM_GameFramesWithCharacters(benchmark::State& state) {
    const auto data =
        std::filesystem::temp_directory_path() / ("dunor_characters_bench_" + std::to_string(::getpid()));
    Log::SetStderrLevel(LogLevel::Error);
    app::UseDataFolder(data.string());
    RegisterOnce();
    double without = 0, with = 0;
    for (auto _ : state) {
        // Three times each, alternating, keeping the fastest of each: the first scene load of a process
        // pays for the caches, and the machine may be busy with other work for a while.
        without = with = 1e30;
        for (int round = 0; round < 3; ++round) {
            without = std::min(without, Frames(state, false));
            with = std::min(with, Frames(state, true));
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

// The median frame of the Game scene with the player standing, with or without the extra pedestrians;
// `walking` counts those that run a controller once the frames are done.
double PedestrianFrames(benchmark::State& state, bool pedestrians, int& walking) {
    Runtime runtime;
    if (!LoadGame(runtime)) {
        state.SkipWithError("the Game scene did not load");
        return 0;
    }
    std::vector<Ref<GameObject>> taken;
    if (pedestrians) {
        GameObject* prefab = ContentLoader::LoadTemplate("templates/npc/Pedestrian.json");
        auto* pool = DunorGame::GlobalComponent::PoolManager::Instance();
        for (int i = 0; prefab && i < kPedestrians; ++i) {
            // Along the sidewalk lines x = 9 and x = -9 south of the first street.
            const Vector3 at(i % 2 ? -9.0f : 9.0f, 0.15f, -412.0f - 4.0f * static_cast<float>(i / 2));
            if (GameObject* go = pool->GetFromPool(prefab, at, Quaternion::Identity()))
                taken.emplace_back(go);
        }
    }
    const double us = MeanFrameUs(runtime, false);
    walking = 0;
    for (const Ref<GameObject>& go : taken)
        if (auto* npc = go ? go->GetComponent<DunorGame::Enemy::BaseNPC>() : nullptr;
            npc && npc->CurrentController())
            ++walking;
    runtime.Shutdown();
    return us;
}

void BM_GameFramesWithPedestrians(benchmark::State& state) {
    const auto data =
        std::filesystem::temp_directory_path() / ("dunor_pedestrians_bench_" + std::to_string(::getpid()));
    Log::SetStderrLevel(LogLevel::Error);
    app::UseDataFolder(data.string());
    RegisterOnce();
    double without = 0, with = 0;
    int walking = 0, none = 0;
    for (auto _ : state) {
        without = with = 1e30;
        for (int round = 0; round < 3; ++round) {
            without = std::min(without, PedestrianFrames(state, false, none));
            with = std::min(with, PedestrianFrames(state, true, walking));
        }
        state.SetIterationTime((with + without) * 1e-6);
    }
    state.counters["frame_us"] = without;
    state.counters["with_pedestrians_frame_us"] = with;
    state.counters["us_per_pedestrian"] = (with - without) / kPedestrians;
    state.counters["walking"] = walking;
    state.counters["ratio"] = without > 0 ? with / without : 0;
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_GameFramesWithPedestrians)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
