// Headless frames of the committed Game scene with its player walking and 30 animated humanoids
// walking around it, against the same frames of the same scene without the humanoids and with the
// player standing inert. "ratio" is the median frame cost with the characters over the cost without them.
// A second case measures five knock-down episodes at once against five standing pedestrians.
// The pedestrians case takes 20 walking pedestrians from the pool onto the sidewalks by the start (the
// scene's own respawned NPCs walk on both sides); "ratio" is the median frame with them over without.
// The combat case takes 20 armed gang members from the pool round the player, each on its combat brain
// with the player as its target; "ratio" is the median frame of that fight over the same city frame
// without them, "worst_ratio" the same for the worst frame.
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
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/Player.h"
#include "game/core/pool/PoolManager.h"
#include "game/input/manager/InputManager.h"
#include "game/npc/base/BaseNPC.h"
#include "game/npc/brain/SmartHumanoidController.h"
#include "game/npc/status/HumanoidStatusNPC.h"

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

// Knock-down episodes: five pedestrians from the pool by the player's start, all knocked down into
// ragdolls on the same frame, lying, getting up and handed back within the measured frames; against the
// same frames with the same five pedestrians standing. Beside the median, the worst frame: the knock-down
// itself (five pose copies and pool takes) lands on one frame.
constexpr int kRagdolls = 5;

struct FrameCost {
    double medianUs = 0;
    double worstUs = 0;
};

FrameCost RagdollFrames(benchmark::State& state, bool knockDown) {
    Runtime runtime;
    if (!LoadGame(runtime) || !DunorGame::GlobalComponent::PoolManager::HasInstance()) {
        state.SkipWithError("the Game scene did not load");
        return {};
    }
    GameObject* pedestrian = ContentLoader::LoadTemplate("templates/npc/Pedestrian.json");
    if (!pedestrian) {
        state.SkipWithError("no pedestrian template");
        return {};
    }
    std::vector<Ref<DunorGame::Enemy::HumanoidStatusNPC>> npcs;
    for (int i = 0; i < kRagdolls; ++i)
        npcs.emplace_back(DunorGame::GlobalComponent::PoolManager::Instance()
                              ->GetFromPool<DunorGame::Enemy::HumanoidStatusNPC>(
                                  pedestrian, Vector3(4 + 1.5f * static_cast<float>(i), 0.1f, -430),
                                  Quaternion::Identity()));
    for (int i = 0; i < kWarmFrames; ++i) runtime.Tick(kFrame);
    std::vector<double> us;
    for (int i = 0; i < kFrames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        if (knockDown && i == 0)
            for (const auto& npc : npcs)
                if (npc) npc->ReplaceOnRagdoll(true, Vector3(0, 150, 350));
        runtime.Tick(kFrame);
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    FrameCost cost;
    cost.worstUs = *std::max_element(us.begin(), us.end());
    std::nth_element(us.begin(), us.begin() + kFrames / 2, us.end());
    cost.medianUs = us[kFrames / 2];
    runtime.Shutdown();
    return cost;
}

void BM_GameFramesWithRagdolls(benchmark::State& state) {
    const auto data =
        std::filesystem::temp_directory_path() / ("dunor_ragdolls_bench_" + std::to_string(::getpid()));
    Log::SetStderrLevel(LogLevel::Error);
    app::UseDataFolder(data.string());
    app::RegisterAllTypes();
    TypeRegistry::Instance().Freeze();
    app::ApplyProjectSettings();
    FrameCost standing, lying;
    for (auto _ : state) {
        standing.medianUs = lying.medianUs = standing.worstUs = lying.worstUs = 1e30;
        for (int round = 0; round < 3; ++round) {
            const FrameCost a = RagdollFrames(state, false), b = RagdollFrames(state, true);
            standing = {std::min(standing.medianUs, a.medianUs), std::min(standing.worstUs, a.worstUs)};
            lying = {std::min(lying.medianUs, b.medianUs), std::min(lying.worstUs, b.worstUs)};
        }
        state.SetIterationTime((standing.medianUs + lying.medianUs) * 1e-6);
    }
    state.counters["standing_frame_us"] = standing.medianUs;
    state.counters["ragdolls_frame_us"] = lying.medianUs;
    state.counters["ratio"] = standing.medianUs > 0 ? lying.medianUs / standing.medianUs : 0;
    state.counters["standing_worst_us"] = standing.worstUs;
    state.counters["ragdolls_worst_us"] = lying.worstUs;
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_GameFramesWithRagdolls)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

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

constexpr int kFighters = 20;

// The median and worst frame of the Game scene with the player standing, with or without the fighters
// on it; `fighting` counts the brains whose target is the player once the frames are done.
FrameCost CombatFrames(benchmark::State& state, bool fighters, int& fighting) {
    Runtime runtime;
    if (!LoadGame(runtime) || !DunorGame::Character::PlayerInteractionsManager::HasInstance()) {
        state.SkipWithError("the Game scene did not load");
        return {};
    }
    DunorGame::Character::Player* player =
        DunorGame::Character::PlayerInteractionsManager::Instance().Player();
    // Both sides on a junction of two main streets, away from the start's ranges, barrels and
    // bystanders, which aggressive fighters would take on first.
    if (player) {
        player->GetGameObject()->SetActive(false);
        player->GetTransform()->SetPosition({-200, 0.15f, 100});
        player->GetGameObject()->SetActive(true);
        for (int i = 0; i < kWarmFrames; ++i) runtime.Tick(kFrame);
    }
    std::vector<Ref<DunorGame::Enemy::BaseNPC>> taken;
    if (fighters && player) {
        GameObject* prefab = ContentLoader::LoadTemplate("templates/npc/GangMember.json");
        auto* pool = DunorGame::GlobalComponent::PoolManager::Instance();
        const Vector3 centre = player->GetTransform()->Position();
        for (int i = 0; prefab && i < kFighters; ++i) {
            // A ring 8 to 14 m round the player, on the street.
            const float a = 6.2832f * static_cast<float>(i) / kFighters;
            const float r = i % 2 ? 8.0f : 14.0f;
            const Vector3 at(centre.x + r * std::sin(a), 0.15f, centre.z + r * std::cos(a));
            auto* npc = pool->GetFromPool<DunorGame::Enemy::BaseNPC>(prefab, at, Quaternion::Identity());
            if (!npc) continue;
            DunorGame::Enemy::BaseControllerNPC* controller = nullptr;
            npc->ChangeController(DunorGame::Enemy::BaseNPC::NPCControllerType::Smart, controller);
            if (auto* brain = dynamic_cast<DunorGame::Enemy::SmartHumanoidController*>(controller)) {
                brain->IsAgressive = true;
                brain->AddTarget(player);
            }
            taken.emplace_back(npc);
        }
    }
    // The player is made immortal so that the fight lasts all the frames.
    if (player) player->Immortal = true;
    for (int i = 0; i < kWarmFrames; ++i) runtime.Tick(kFrame);
    std::vector<double> us;
    for (int i = 0; i < kFrames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        runtime.Tick(kFrame);
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    fighting = 0;
    for (const auto& npc : taken) {
        auto* brain = npc ? dynamic_cast<DunorGame::Enemy::SmartHumanoidController*>(npc->CurrentController())
                          : nullptr;
        if (brain && brain->EnemyTarget() == player) ++fighting;
    }
    runtime.Shutdown();
    FrameCost cost;
    cost.worstUs = *std::max_element(us.begin(), us.end());
    std::nth_element(us.begin(), us.begin() + kFrames / 2, us.end());
    cost.medianUs = us[kFrames / 2];
    return cost;
}

void BM_GameFramesWithCombatNpcs(benchmark::State& state) {
    const auto data =
        std::filesystem::temp_directory_path() / ("dunor_combat_bench_" + std::to_string(::getpid()));
    Log::SetStderrLevel(LogLevel::Error);
    app::UseDataFolder(data.string());
    RegisterOnce();
    FrameCost without, with;
    int fighting = 0, none = 0;
    for (auto _ : state) {
        without.medianUs = with.medianUs = without.worstUs = with.worstUs = 1e30;
        for (int round = 0; round < 3; ++round) {
            const FrameCost a = CombatFrames(state, false, none);
            const FrameCost b = CombatFrames(state, true, fighting);
            without.medianUs = std::min(without.medianUs, a.medianUs);
            without.worstUs = std::min(without.worstUs, a.worstUs);
            with.medianUs = std::min(with.medianUs, b.medianUs);
            with.worstUs = std::min(with.worstUs, b.worstUs);
        }
        state.SetIterationTime((with.medianUs + without.medianUs) * 1e-6);
    }
    state.counters["frame_us"] = without.medianUs;
    state.counters["with_fighters_frame_us"] = with.medianUs;
    state.counters["worst_frame_us"] = without.worstUs;
    state.counters["with_fighters_worst_frame_us"] = with.worstUs;
    state.counters["fighting"] = fighting;
    state.counters["ratio"] = without.medianUs > 0 ? with.medianUs / without.medianUs : 0;
    state.counters["worst_ratio"] = without.worstUs > 0 ? with.worstUs / without.worstUs : 0;
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_GameFramesWithCombatNpcs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
