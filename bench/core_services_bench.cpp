// The application core's services, each as a ratio to a baseline measured in the same run:
// - pool: taking and returning 20 copies of a 5-object template, over instantiating and destroying
//   20, each followed by the frame end that frees what was destroyed (both sides run it);
// - save: the main thread's worst frame of a save cycle of 1,000 changed keys (its start, the frames
//   that drain the posted writes through the main-thread executer, the one that hands over the
//   commit), in microseconds and over an idle frame, beside the mean drain frame; the same in the
//   main thread's CPU time (worst_frame_cpu_us, cpu_ratio), which a busy machine does not stretch;
// - sectors: one sector update that crosses into another sector and switches the stashed objects of
//   the changed sectors, with the stash's frame calls that spread the switch until it is done, over an
//   update (and a stash frame call) that stays in its sector; "switch_frames" is the number of frame
//   calls the switch took and "share_us" their mean cost (the crossing's update counted in the first).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/PreferenceStore.h"
#include "engine/physics/PhysicsModule.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/profile/BaseProfile.h"
#include "game/core/threads/MainThreadExecuter.h"
#include "game/core/world/SectorManager.h"
#include "game/core/world/StashManager.h"

using namespace engine;
using namespace DunorGame::GlobalComponent;
using SteadyClock = std::chrono::steady_clock;

namespace {

double Ns(SteadyClock::time_point a, SteadyClock::time_point b) {
    return std::chrono::duration<double, std::nano>(b - a).count();
}

// The main thread's own CPU time: on a shared machine a frame's wall time also holds the time the
// thread waited for a core.
double ThreadNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

class Part : public Behaviour {
  public:
    float value = 0;
};

void Setup() {
    RegisterCoreTypes();
    RegisterPhysicsTypes();  // as in the game, where the pool resets bodies through their type records
    DunorGame::RegisterGameCoreTypes();
    TypeRegistry::Instance().Type<Part>("Bench.Part").Base<Behaviour>().Field("value", &Part::value);
    Log::SetStderrEnabled(false);
}

// A car-like template: a root with four children, each with a component.
GameObject* MakeTemplate(Runtime& runtime) {
    GameObject* root = GameObject::Create("Car", runtime.AssetScene());
    root->AddComponent<Part>();
    for (int i = 0; i < 4; ++i) {
        GameObject* child = GameObject::Create("Wheel" + std::to_string(i), runtime.AssetScene());
        child->GetTransform()->SetParent(root->GetTransform());
        child->AddComponent<Part>();
    }
    return root;
}

void BM_PoolAgainstInstantiate(benchmark::State& state) {
    Setup();
    Runtime runtime;
    GameObject* car = MakeTemplate(runtime);
    auto* pool = GameObject::Create("Pool")->AddComponent<PoolManager>();
    constexpr int kBatch = 20;
    std::vector<GameObject*> taken(kBatch);
    // Warm-up: the pool grows once, and its objects live a frame, as a pool's objects do in play.
    for (int i = 0; i < kBatch; ++i) taken[i] = pool->GetFromPool(car);
    runtime.Tick(0.0);
    for (GameObject* o : taken) pool->ReturnToPool(o);
    double poolNs = 0, copyNs = 0;
    for (auto _ : state) {
        auto t0 = SteadyClock::now();
        for (int i = 0; i < kBatch; ++i)
            taken[i] = pool->GetFromPool(car, Vector3(1, 0, 1), Quaternion::Identity());
        for (GameObject* o : taken) pool->ReturnToPool(o);
        runtime.Tick(0.0);
        auto t1 = SteadyClock::now();
        for (int i = 0; i < kBatch; ++i)
            taken[i] = Instantiate(car, Vector3(1, 0, 1), Quaternion::Identity());
        for (GameObject* o : taken) Destroy(o);
        runtime.Tick(0.0);  // frees the destroyed copies
        auto t2 = SteadyClock::now();
        poolNs += Ns(t0, t1);
        copyNs += Ns(t1, t2);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["ratio"] = copyNs > 0 ? poolNs / copyNs : 0;
    state.counters["instantiate_us"] = copyNs / 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PoolAgainstInstantiate)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SaveCycleOf1000Keys(benchmark::State& state) {
    Setup();
    const auto dir = std::filesystem::temp_directory_path() / ("dunor-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    PreferenceStore::SetDefaultPath((dir / "prefs.sqlite").string());
    Runtime runtime;
    GameObject::Create("Executer")->AddComponent<Game::GlobalComponent::MainThreadExecuter>();
    BaseProfile::Reset();
    BaseProfile::Load();
    double startNs = 0, drainNs = 0, idleNs = 0, worstNs = 0, worstCpuNs = 0, idleCpuNs = 0;
    long drainFrames = 0, idleFrames = 0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 1000; ++i) BaseProfile::StoreValue(round * 1000 + i, "Key" + std::to_string(i));
        const double c0 = ThreadNs();
        auto t0 = SteadyClock::now();
        BaseProfile::SlowUpdate();
        auto t1 = SteadyClock::now();
        worstCpuNs = std::max(worstCpuNs, ThreadNs() - c0);
        startNs += Ns(t0, t1);
        worstNs = std::max(worstNs, Ns(t0, t1));
        BaseProfile::WaitForSerialization();
        while (Game::GlobalComponent::MainThreadExecuter::QueuedCount() > 0) {
            const double c = ThreadNs();
            auto a = SteadyClock::now();
            runtime.Tick(0.0);  // no physics step: the save timer stays out of it
            const double frame = Ns(a, SteadyClock::now());
            worstCpuNs = std::max(worstCpuNs, ThreadNs() - c);
            drainNs += frame;
            worstNs = std::max(worstNs, frame);
            ++drainFrames;
        }
        PreferenceStore::Instance().WaitForWrites();  // the writer's commit, off the main thread
        for (int i = 0; i < 50; ++i) {
            const double c = ThreadNs();
            auto a = SteadyClock::now();
            runtime.Tick(0.0);
            idleNs += Ns(a, SteadyClock::now());
            idleCpuNs += ThreadNs() - c;
            ++idleFrames;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double drainFrame = drainFrames ? drainNs / drainFrames : 0;
    const double idleFrame = idleFrames ? idleNs / idleFrames : 0;
    state.counters["ratio"] = idleFrame > 0 ? worstNs / idleFrame : 0;
    state.counters["worst_frame_us"] = worstNs / 1000.0;
    state.counters["worst_frame_cpu_us"] = worstCpuNs / 1000.0;
    state.counters["cpu_ratio"] = idleCpuNs > 0 ? worstCpuNs / (idleCpuNs / idleFrames) : 0;
    state.counters["idle_frame_us"] = idleFrame / 1000.0;
    state.counters["drain_frame_us"] = drainFrame / 1000.0;
    state.counters["frames_to_drain"] =
        static_cast<double>(drainFrames) / static_cast<double>(state.iterations());
    state.counters["start_us"] = startNs / 1000.0 / static_cast<double>(state.iterations());
    BaseProfile::Reset();
    PreferenceStore::SetDefaultPath("");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveCycleOf1000Keys)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_SectorUpdate(benchmark::State& state) {
    Setup();
    Runtime runtime;
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform()->SetPosition(Vector3(50, 20, 50));
    auto* sectors = GameObject::Create("Sectors")->AddComponent<SectorManager>();
    sectors->SectorUpdateTime = 0;  // an update on every advance
    auto* stash = GameObject::Create("Stash")->AddComponent<StashManager>();
    // The Game scene's density: about 18 props per sector.
    for (int s = 0; s < 100; ++s)
        for (int k = 0; k < 18; ++k) {
            GameObject* prop = GameObject::Create("Prop");
            prop->GetTransform()->SetPosition(sectors->GetSectorCenter(s) + Vector3(k * 2.0f - 18, 0, 10));
            stash->ObjectsToManage.push_back(prop);
        }
    runtime.Tick(0.02);  // Starts: the stash sorts its objects
    double crossNs = 0, stayNs = 0;
    int shares = 0;
    bool east = false;
    for (auto _ : state) {
        east = !east;
        // A metre across the boundary between sectors 55 and 56: slow, so no look-ahead block.
        camera->GetTransform()->SetPosition(Vector3(east ? 100.5f : 99.5f, 20, 50));
        auto t0 = SteadyClock::now();
        sectors->FixedUpdate();
        stash->Update();
        auto t1 = SteadyClock::now();
        double switchNs = Ns(t0, t1);
        ++shares;
        while (stash->IsSwitching()) {
            auto a = SteadyClock::now();
            stash->Update();
            switchNs += Ns(a, SteadyClock::now());
            ++shares;
        }
        auto t2 = SteadyClock::now();
        sectors->FixedUpdate();
        stash->Update();
        auto t3 = SteadyClock::now();
        crossNs += switchNs;
        stayNs += Ns(t2, t3);
        state.SetIterationTime(switchNs * 1e-9);
    }
    state.counters["ratio"] = stayNs > 0 ? crossNs / stayNs : 0;
    state.counters["stay_us"] = stayNs / 1000.0 / static_cast<double>(state.iterations());
    state.counters["switch_frames"] = static_cast<double>(shares) / static_cast<double>(state.iterations());
    state.counters["share_us"] = shares > 0 ? crossNs / 1000.0 / shares : 0;
}
BENCHMARK(BM_SectorUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
