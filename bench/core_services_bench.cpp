// The application core's services, each as a ratio to a baseline measured in the same run:
// - pool: taking and returning 20 copies of a 5-object template, over instantiating and destroying
//   20, each followed by the frame end that frees what was destroyed (both sides run it);
// - save: the main thread's worst frame of a save cycle of 1,000 changed keys (its start, the frames
//   that drain the posted writes through the main-thread executer, the one that hands over the
//   commit, and every frame while the worker serializes and the writer commits, a millisecond
//   apart), in microseconds (a frame's time is its wall time, or CPU time when another process
//   preempted it) and over an idle frame (ratio). The whole scenario (a fresh store, 20 cycles, the
//   cold first one included, the same frame schedule) runs three times and each frame counts with its
//   least time over the three (worst_frame_us), matched by cycle, role and index (waiting frames by
//   rank), as the sector-crossing bench does; the unfiltered maxima (raw_*) are given beside it, and
//   the floor the same way: a frame as long as the median drain frame touching nothing
//   (worst_spin_frame_us). Each run does all the work the game's cycle does; only the reading of it
//   changed: a single worst frame of thousands is set by whichever interrupt lands on it;
// - sectors: one sector update that crosses into another sector and switches the stashed objects of
//   the changed sectors, with the stash's frame calls that spread the switch until it is done, over an
//   update (and a stash frame call) that stays in its sector; "switch_frames" is the number of frame
//   calls the switch took and "share_us" their mean cost (the crossing's update counted in the first).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <utility>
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

// One main-thread frame: its wall time, the thread's CPU time, whether another process took the core
// meanwhile (an involuntary switch, which stretches the wall time by the wait for a core), and the page
// faults and voluntary switches (sleeps on a lock or in a system call) it caused.
// Thread CPU time on this kind of machine advances in steps of up to about 100 us, so that a short
// frame can show a step it did not spend; the frame's own time is its wall time unless it was
// preempted. Waiting for a lock stays in: that is a voluntary switch.
struct FrameTimes {
    double wallNs = 0, cpuNs = 0;
    bool preempted = false;
    long pageFaults = 0, waits = 0;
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
    t.pageFaults = (r1.ru_minflt - r0.ru_minflt) + (r1.ru_majflt - r0.ru_majflt);
    t.waits = r1.ru_nvcsw - r0.ru_nvcsw;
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

// The whole save scenario runs this many times, each on a fresh store, and every frame counts with its
// least time over the runs: a single worst frame of thousands is set by whatever interrupt or other
// process happened to land on it (timer interrupts on this machine take 50-100 us), while what the
// frame itself costs is there in every run.
constexpr int kSaveRuns = 3;
constexpr int kSaveCycles = 20;
constexpr int kSaveKeys = 1000;
constexpr int kIdleFramesPerCycle = 50;

// What a frame of a cycle does: frames of different runs are matched by their cycle, their role and
// their index within the role, which gives each position the same work in every run. The drain frames
// are a cycle's frames from the first that found posts queued up to the one before the last, which
// runs the flush and hands the commit over. The worker's and the writer's 20 ms looks make the waiting
// frames (an empty tick beside the worker or the writer) vary in number from run to run: those of a
// cycle's phase are matched by rank instead, each run's worst against the others' worst, a rank counting
// over the runs that had that many; a rank that only one run had is left out (its run's worse waiting
// frames count at the ranks above), and so counted in `unmatched_frames`.
enum class SaveRole { Start, WaitingForWorker, Drain, HandOver, WaitingForWriter, Floor, Count };
constexpr const char* kSaveRoleNames[] = {"start",     "waiting_for_worker", "drain",
                                          "hand_over", "waiting_for_writer", "floor"};

struct SaveFrame {
    int cycle = 0;
    SaveRole role = SaveRole::Start;
    int index = 0;
    FrameTimes t;
};

struct SaveRun {
    std::vector<SaveFrame> frames;
    std::vector<int> drainFrames;       // per cycle, the hand-over included
    std::vector<double> medianDrainNs;  // per cycle
    double idleNs = 0, worstIdleNs = 0, cycleNs = 0, startNs = 0;
    long idleFrames = 0;
    std::string error;
};

// One run: a fresh store and profile (a new file; the process, its heap and the helper threads stay,
// as they do in a game that has run a while), then kSaveCycles cycles of kSaveKeys changed keys (the
// first registers every key, as a new player's first save does), each followed by idle frames and the floor's
// frames. `spinNs` is the floor's spin per cycle; empty, the run's own median drain frames are used (and
// returned for the later runs, so that their floor frames are as long).
SaveRun RunSaveScenario(Runtime& runtime, const std::string& file, const std::vector<double>& spinNs) {
    using Game::GlobalComponent::MainThreadExecuter;
    SaveRun run;
    BaseProfile::Reset();
    PreferenceStore::SetDefaultPath(file);
    BaseProfile::Load();
    PreferenceStore& prefs = PreferenceStore::Instance();
    for (int cycle = 0; cycle < kSaveCycles; ++cycle) {
        for (int i = 0; i < kSaveKeys; ++i)
            BaseProfile::StoreValue((cycle + 1) * kSaveKeys + i, "Key" + std::to_string(i));
        auto next = SteadyClock::now() + kFramePeriod;
        const auto t0 = SteadyClock::now();
        const FrameTimes start = TimeFrame([] { BaseProfile::SlowUpdate(); });
        run.frames.push_back({cycle, SaveRole::Start, 0, start});
        run.startNs += start.wallNs;
        // Every frame of the cycle: while the worker turns the values into JSON, while its posts
        // drain, and while the writer commits, until the cycle is on disk.
        // With whether the frame ran posts: some were queued before it, or it wrote the first (the
        // worker posted while the frame ran).
        std::vector<std::pair<FrameTimes, bool>> loop;
        bool wrote = false;
        for (;;) {
            SpinUntil(next);
            next += kFramePeriod;
            const size_t queued = MainThreadExecuter::QueuedCount();
            const FrameTimes t = TimeFrame([&] { runtime.Tick(0.0); });  // no physics: no save timer
            const bool unsaved = prefs.HasUnsavedChanges();
            loop.emplace_back(t, queued > 0 || (unsaved && !wrote));
            if (unsaved)
                wrote = true;
            else if (wrote && MainThreadExecuter::QueuedCount() == 0)
                break;
            if (SteadyClock::now() - t0 > std::chrono::seconds(20)) {
                run.error = "the save cycle did not reach the file";
                return run;
            }
        }
        run.cycleNs += Ns(t0, SteadyClock::now());
        size_t first = loop.size(), last = 0;
        for (size_t f = 0; f < loop.size(); ++f)
            if (loop[f].second) first = std::min(first, f), last = f;
        if (first == loop.size()) {
            run.error = "a save cycle posted nothing";
            return run;
        }
        std::vector<double> drainNs;
        for (size_t f = 0; f < loop.size(); ++f) {
            const FrameTimes& t = loop[f].first;
            if (f < first)
                run.frames.push_back({cycle, SaveRole::WaitingForWorker, static_cast<int>(f), t});
            else if (f < last)
                run.frames.push_back({cycle, SaveRole::Drain, static_cast<int>(f - first), t});
            else if (f == last)
                run.frames.push_back({cycle, SaveRole::HandOver, 0, t});
            else
                run.frames.push_back({cycle, SaveRole::WaitingForWriter, static_cast<int>(f - last - 1), t});
            if (f >= first && f <= last) drainNs.push_back(t.OwnNs());
        }
        const int drained = static_cast<int>(drainNs.size());
        run.drainFrames.push_back(drained);
        std::nth_element(drainNs.begin(), drainNs.begin() + drained / 2, drainNs.end());
        run.medianDrainNs.push_back(drainNs[static_cast<size_t>(drained / 2)]);
        for (int i = 0; i < kIdleFramesPerCycle; ++i) {
            SpinUntil(next);
            next += kFramePeriod;
            const FrameTimes t = TimeFrame([&] { runtime.Tick(0.0); });
            run.idleNs += t.wallNs;
            run.worstIdleNs = std::max(run.worstIdleNs, t.OwnNs());
            ++run.idleFrames;
        }
        // The machine's floor under the worst frame: as many frames as the cycle drained, each an idle
        // frame plus a spin as long as the median drain frame, touching nothing the save does.
        const double spin = spinNs.empty() ? run.medianDrainNs.back() : spinNs.at(static_cast<size_t>(cycle));
        for (int i = 0; i < drained; ++i) {
            SpinUntil(next);
            next += kFramePeriod;
            const FrameTimes t = TimeFrame([&] {
                runtime.Tick(0.0);
                SpinUntil(SteadyClock::now() + std::chrono::nanoseconds(static_cast<long>(spin)));
            });
            run.frames.push_back({cycle, SaveRole::Floor, i, t});
        }
    }
    return run;
}

// A position's frames over the runs: its least own time, with the frame that had it.
struct SavePosition {
    double leastNs = 0;
    FrameTimes least;
    int runs = 0;
};

void BM_SaveCycleOf1000Keys(benchmark::State& state) {
    Setup();
    const auto dir = std::filesystem::temp_directory_path() / ("dunor-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Runtime runtime;
    GameObject::Create("Executer")->AddComponent<Game::GlobalComponent::MainThreadExecuter>();
    std::vector<SaveRun> runs;
    for (auto _ : state) {
        const std::string file = (dir / ("prefs-" + std::to_string(runs.size()) + ".sqlite")).string();
        runs.push_back(
            RunSaveScenario(runtime, file, runs.empty() ? std::vector<double>{} : runs[0].medianDrainNs));
        const SaveRun& run = runs.back();
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        double worst = 0;
        for (const SaveFrame& f : run.frames)
            if (f.role != SaveRole::Floor) worst = std::max(worst, f.t.OwnNs());
        state.SetIterationTime(worst / 1e9);
    }
    BaseProfile::Reset();
    PreferenceStore::SetDefaultPath("");
    std::filesystem::remove_all(dir);
    if (runs.empty() || !runs.back().error.empty()) return;

    std::map<std::tuple<int, int, int>, SavePosition> positions;
    double rawWorstNs = 0, rawWorstCpuNs = 0, rawWorstSpinNs = 0, idleNs = 0, worstIdleNs = 0, startNs = 0,
           cycleNs = 0;
    long rawOver100us = 0, idleFrames = 0, cycleFrames = 0, drainFrames = 0;
    int drainMismatch = 0;
    // DUNOR_SAVE_FRAMES=<file>: every frame of every run, for a closer look.
    std::FILE* dump = nullptr;
    if (const char* path = std::getenv("DUNOR_SAVE_FRAMES")) dump = std::fopen(path, "w");
    if (dump) std::fprintf(dump, "run,cycle,role,index,wall_us,cpu_us,preempted,page_faults,waits\n");
    auto waiting = [](SaveRole role) {
        return role == SaveRole::WaitingForWorker || role == SaveRole::WaitingForWriter;
    };
    for (SaveRun& run : runs) {
        // Each phase's waiting frames ranked, worst first (a phase's frames are stored together).
        for (auto from = run.frames.begin(); from != run.frames.end();) {
            auto to = from + 1;
            while (to != run.frames.end() && to->cycle == from->cycle && to->role == from->role) ++to;
            if (waiting(from->role)) {
                std::sort(from, to,
                          [](const SaveFrame& a, const SaveFrame& b) { return a.t.OwnNs() > b.t.OwnNs(); });
                for (auto f = from; f != to; ++f) f->index = static_cast<int>(f - from);
            }
            from = to;
        }
    }
    // A frame that found the executer's queue busy while the worker posted leaves its jobs to the next
    // frame, so that its cycle drains in one frame more: such a cycle's drain frames no longer line up
    // with the other runs' and are left out of the matching (counted in `drain_mismatch`). A cycle's
    // usual number of drain frames is the least any run took.
    std::vector<int> drainsOf(kSaveCycles, std::numeric_limits<int>::max());
    for (const SaveRun& run : runs)
        for (size_t c = 0; c < run.drainFrames.size(); ++c)
            drainsOf[c] = std::min(drainsOf[c], run.drainFrames[c]);
    for (size_t r = 0; r < runs.size(); ++r) {
        const SaveRun& run = runs[r];
        for (size_t c = 0; c < run.drainFrames.size(); ++c)
            drainMismatch += run.drainFrames[c] != drainsOf[c];
        for (const SaveFrame& f : run.frames) {
            const bool aligned =
                run.drainFrames[static_cast<size_t>(f.cycle)] == drainsOf[static_cast<size_t>(f.cycle)];
            if (aligned || (f.role != SaveRole::Drain && f.role != SaveRole::HandOver)) {
                SavePosition& p = positions[{f.cycle, static_cast<int>(f.role), f.index}];
                if (p.runs++ == 0 || f.t.OwnNs() < p.leastNs) p.leastNs = f.t.OwnNs(), p.least = f.t;
            }
            if (dump)
                std::fprintf(dump, "%zu,%d,%s,%d,%.3f,%.3f,%d,%ld,%ld\n", r, f.cycle,
                             kSaveRoleNames[static_cast<int>(f.role)], f.index, f.t.wallNs / 1000.0,
                             f.t.cpuNs / 1000.0, f.t.preempted ? 1 : 0, f.t.pageFaults, f.t.waits);
            if (f.role == SaveRole::Floor) {
                rawWorstSpinNs = std::max(rawWorstSpinNs, f.t.OwnNs());
                continue;
            }
            rawWorstNs = std::max(rawWorstNs, f.t.OwnNs());
            rawWorstCpuNs = std::max(rawWorstCpuNs, f.t.cpuNs);
            if (f.t.OwnNs() > 100e3) ++rawOver100us;
            if (f.role != SaveRole::Start) ++cycleFrames;
        }
        idleNs += run.idleNs;
        idleFrames += run.idleFrames;
        worstIdleNs = std::max(worstIdleNs, run.worstIdleNs);
        startNs += run.startNs;
        cycleNs += run.cycleNs;
        for (int d : run.drainFrames) drainFrames += d;
    }
    if (dump) std::fclose(dump);

    double worstNs = 0, worstSpinNs = 0;
    double roleWorstNs[static_cast<int>(SaveRole::Count)] = {};
    std::tuple<int, int, int> worstAt{};
    SavePosition worst;
    long over100us = 0, partial = 0, unmatched = 0;
    for (const auto& [at, p] : positions) {
        const auto role = static_cast<SaveRole>(std::get<1>(at));
        if (waiting(role) && p.runs == 1 && runs.size() > 1) {
            ++unmatched;
            continue;
        }
        roleWorstNs[static_cast<int>(role)] = std::max(roleWorstNs[static_cast<int>(role)], p.leastNs);
        if (role == SaveRole::Floor) {
            worstSpinNs = std::max(worstSpinNs, p.leastNs);
            continue;
        }
        if (p.runs < static_cast<int>(runs.size())) ++partial;
        if (p.leastNs > 100e3) ++over100us;
        if (p.leastNs > worstNs) worstNs = p.leastNs, worstAt = at, worst = p;
    }
    const double n = static_cast<double>(runs.size());
    const double cycles = n * kSaveCycles;
    const double idleFrame = idleFrames ? idleNs / static_cast<double>(idleFrames) : 0;
    // Each frame at its least over the runs: the worst of those, where it is, and over an idle frame.
    state.counters["worst_frame_us"] = worstNs / 1000.0;
    state.counters["ratio"] = idleFrame > 0 ? worstNs / idleFrame : 0;
    state.counters["worst_frame_cycle"] = std::get<0>(worstAt);
    state.counters["worst_frame_role"] = std::get<1>(worstAt);  // 0 start, 1/4 waiting, 2 drain, 3 hand-over
    state.counters["worst_frame_index"] = std::get<2>(worstAt);
    state.counters["worst_frame_page_faults"] = static_cast<double>(worst.least.pageFaults);
    state.counters["frames_over_100us"] = static_cast<double>(over100us);
    state.counters["worst_start_us"] = roleWorstNs[static_cast<int>(SaveRole::Start)] / 1000.0;
    state.counters["worst_drain_us"] = roleWorstNs[static_cast<int>(SaveRole::Drain)] / 1000.0;
    state.counters["worst_hand_over_us"] = roleWorstNs[static_cast<int>(SaveRole::HandOver)] / 1000.0;
    state.counters["worst_waiting_us"] = std::max(roleWorstNs[static_cast<int>(SaveRole::WaitingForWorker)],
                                                  roleWorstNs[static_cast<int>(SaveRole::WaitingForWriter)]) /
                                         1000.0;
    // The floor the same way: each floor frame at its least over the runs.
    state.counters["worst_spin_frame_us"] = worstSpinNs / 1000.0;
    // Waiting ranks that not every run had (their least is over fewer runs), those only one run had
    // (left out), and the cycles of a run whose drain frames were left out (see above).
    state.counters["partial_positions"] = static_cast<double>(partial);
    state.counters["unmatched_frames"] = static_cast<double>(unmatched);
    state.counters["drain_mismatch"] = drainMismatch;
    // Unfiltered, over every frame of every run.
    state.counters["raw_worst_frame_us"] = rawWorstNs / 1000.0;
    state.counters["raw_worst_frame_cpu_us"] = rawWorstCpuNs / 1000.0;
    state.counters["raw_frames_over_100us"] = static_cast<double>(rawOver100us);
    state.counters["raw_worst_spin_frame_us"] = rawWorstSpinNs / 1000.0;
    state.counters["worst_idle_frame_us"] = worstIdleNs / 1000.0;
    state.counters["idle_frame_us"] = idleFrame / 1000.0;
    state.counters["frames_to_drain"] = static_cast<double>(drainFrames) / cycles;
    state.counters["cycle_frames"] = static_cast<double>(cycleFrames) / cycles;
    state.counters["start_us"] = startNs / 1000.0 / cycles;
    // From the start to the commit on disk: the worker and the writer look for work every few
    // hundredths of a second rather than being woken by the main thread.
    state.counters["cycle_ms"] = cycleNs / 1e6 / cycles;
}
BENCHMARK(BM_SaveCycleOf1000Keys)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(kSaveRuns);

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
