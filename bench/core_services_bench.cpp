// The application core's services, each as a ratio to a baseline measured in the same run:
// - pool: taking and returning 20 copies of a 5-object template, over instantiating and destroying
//   20, each followed by the frame end that frees what was destroyed (both sides run it);
// - save: the main thread's worst frame of a save cycle of 1,000 changed keys (its start, the frames
//   that drain the posted writes through the main-thread executer, the one that hands over the
//   commit, and every frame while the worker serializes and the writer commits, a millisecond
//   apart), in microseconds (worst_frame_us: wall time, or CPU time for a frame another process
//   preempted) and over an idle frame (ratio), beside the raw wall and CPU maxima, the worst idle
//   frame (what the machine alone does to a frame) and the mean drain frame;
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

#include <sys/resource.h>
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

// One main-thread frame: its wall time, the thread's CPU time, and whether another process took the
// core meanwhile (an involuntary switch), which stretches the wall time by the wait for a core.
// Thread CPU time on this kind of machine advances in steps of up to about 100 us, so that a short
// frame can show a step it did not spend; the frame's own time is its wall time unless it was
// preempted. Waiting for a lock stays in: that is a voluntary switch.
struct FrameTimes {
    double wallNs = 0, cpuNs = 0;
    bool preempted = false;
    double OwnNs() const { return preempted ? cpuNs : wallNs; }
};

template <class F>
FrameTimes TimeFrame(F&& frame) {
    rusage r0{}, r1{};
    getrusage(RUSAGE_THREAD, &r0);
    const double c0 = ThreadNs();
    const auto a = SteadyClock::now();
    frame();
    FrameTimes t;
    t.wallNs = Ns(a, SteadyClock::now());
    t.cpuNs = ThreadNs() - c0;
    getrusage(RUSAGE_THREAD, &r1);
    t.preempted = r1.ru_nivcsw != r0.ru_nivcsw;
    return t;
}

// The rest of a game frame, which keeps the main thread busy between the frames' save work: frames
// start a millisecond apart (a game's are 16 ms apart), so that the worker and the writer run beside
// them as they do in play rather than beside a loop that does nothing but take the same locks.
constexpr std::chrono::microseconds kFramePeriod{1000};

void SpinUntil(SteadyClock::time_point t) {
    while (SteadyClock::now() < t) {
    }
}

void BM_SaveCycleOf1000Keys(benchmark::State& state) {
    Setup();
    const auto dir = std::filesystem::temp_directory_path() / ("dunor-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    PreferenceStore::SetDefaultPath((dir / "prefs.sqlite").string());
    Runtime runtime;
    GameObject::Create("Executer")->AddComponent<Game::GlobalComponent::MainThreadExecuter>();
    BaseProfile::Reset();
    BaseProfile::Load();
    PreferenceStore& prefs = PreferenceStore::Instance();
    using Game::GlobalComponent::MainThreadExecuter;
    double startNs = 0, worstStartNs = 0, drainNs = 0, idleNs = 0, worstNs = 0, worstWallNs = 0,
           worstCpuNs = 0, worstIdleNs = 0, worstSpinNs = 0, cycleNs = 0;
    long drainFrames = 0, idleFrames = 0, cycleFrames = 0;
    int round = 0;
    int worstRound = 0;
    long framesOver100us = 0;
    double worstQueued = 0;  // posts waiting before the worst frame (-1: the start)
    auto note = [&](const FrameTimes& t, double queued) {
        if (t.OwnNs() > worstNs) worstRound = round, worstQueued = queued;
        if (t.OwnNs() > 100e3) ++framesOver100us;
        worstNs = std::max(worstNs, t.OwnNs());
        worstWallNs = std::max(worstWallNs, t.wallNs);
        worstCpuNs = std::max(worstCpuNs, t.cpuNs);
    };
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 1000; ++i) BaseProfile::StoreValue(round * 1000 + i, "Key" + std::to_string(i));
        auto next = SteadyClock::now() + kFramePeriod;
        const auto t0 = SteadyClock::now();
        const FrameTimes start = TimeFrame([] { BaseProfile::SlowUpdate(); });
        note(start, -1);
        startNs += start.wallNs;
        worstStartNs = std::max(worstStartNs, start.OwnNs());
        // Every frame of the cycle: while the worker turns the values into JSON, while its posts
        // drain, and while the writer commits, until the cycle is on disk.
        bool wrote = false;
        double roundDrainNs = 0;
        long roundDrainFrames = 0;
        for (;;) {
            SpinUntil(next);
            next += kFramePeriod;
            const size_t queued = MainThreadExecuter::QueuedCount();
            const FrameTimes t = TimeFrame([&] { runtime.Tick(0.0); });  // no physics: no save timer
            note(t, static_cast<double>(queued));
            ++cycleFrames;
            if (queued > 0) {
                drainNs += t.wallNs;
                ++drainFrames;
                roundDrainNs += t.wallNs;
                ++roundDrainFrames;
            }
            if (prefs.HasUnsavedChanges())
                wrote = true;
            else if (wrote && MainThreadExecuter::QueuedCount() == 0)
                break;
            if (SteadyClock::now() - t0 > std::chrono::seconds(20)) {
                state.SkipWithError("the save cycle did not reach the file");
                break;
            }
        }
        cycleNs += Ns(t0, SteadyClock::now());
        for (int i = 0; i < 50; ++i) {
            SpinUntil(next);
            next += kFramePeriod;
            const FrameTimes t = TimeFrame([&] { runtime.Tick(0.0); });
            idleNs += t.wallNs;
            worstIdleNs = std::max(worstIdleNs, t.OwnNs());
            ++idleFrames;
        }
        // The machine's floor under the worst frame: as many frames as the round drained, each an idle
        // frame plus a spin as long as the round's mean drain frame, touching nothing the save does.
        const double spinNs = roundDrainFrames ? roundDrainNs / static_cast<double>(roundDrainFrames) : 0;
        for (long i = 0; i < roundDrainFrames; ++i) {
            SpinUntil(next);
            next += kFramePeriod;
            const FrameTimes t = TimeFrame([&] {
                runtime.Tick(0.0);
                SpinUntil(SteadyClock::now() + std::chrono::nanoseconds(static_cast<long>(spinNs)));
            });
            worstSpinNs = std::max(worstSpinNs, t.OwnNs());
        }
        state.SetIterationTime(start.wallNs / 1e9);
    }
    const double iterations = static_cast<double>(state.iterations());
    const double idleFrame = idleFrames ? idleNs / static_cast<double>(idleFrames) : 0;
    state.counters["worst_frame_us"] = worstNs / 1000.0;
    state.counters["ratio"] = idleFrame > 0 ? worstNs / idleFrame : 0;
    state.counters["worst_frame_round"] = worstRound;
    // Of all the cycles' frames (cycle_frames each, and the starts).
    state.counters["frames_over_100us"] = static_cast<double>(framesOver100us);
    state.counters["worst_frame_queued"] = worstQueued;
    state.counters["worst_frame_wall_us"] = worstWallNs / 1000.0;
    state.counters["worst_frame_cpu_us"] = worstCpuNs / 1000.0;
    state.counters["idle_frame_us"] = idleFrame / 1000.0;
    // What the machine alone does to a frame that has no work: the floor under the worst frame.
    state.counters["worst_idle_frame_us"] = worstIdleNs / 1000.0;
    state.counters["worst_spin_frame_us"] = worstSpinNs / 1000.0;
    state.counters["drain_frame_us"] = drainFrames ? drainNs / 1000.0 / static_cast<double>(drainFrames) : 0;
    state.counters["frames_to_drain"] = static_cast<double>(drainFrames) / iterations;
    state.counters["cycle_frames"] = static_cast<double>(cycleFrames) / iterations;
    state.counters["start_us"] = startNs / 1000.0 / iterations;
    state.counters["worst_start_us"] = worstStartNs / 1000.0;
    // From the start to the commit on disk: the worker and the writer look for work every few
    // hundredths of a second rather than being woken by the main thread.
    state.counters["cycle_ms"] = cycleNs / 1e6 / iterations;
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
