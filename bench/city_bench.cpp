// Headless frames of the committed Game scene, as the game runs them (every module, the camera
// path, the sectors), against the same scene with its city instantiated twice more, so that the
// live renderers triple. "per_renderer_ratio" is the frame's cost per live renderer of the larger
// city over the committed one: near 1 (or below) when nothing grows faster than the renderers.
// The sector crossing drives the main camera across ten sectors of the committed scene at a car's
// speed, after it has stood in the first one long enough for the grid and the stash to settle there;
// "ratio" is its worst frame over its median frame, the crossings switching stashed objects, and
// "cpu_ratio" the same in the main thread's CPU time, which a busy machine does not stretch. The path
// is driven five times and each frame counts with its least time over the five ("raw_ratio" and
// "raw_cpu_ratio" take every frame of every pass as it came); with three, at a load average above
// the machine's cores, a frame was still stretched in every pass now and then, and such a frame, not
// the switching, was the worst. Every pass does the same work as before: only the filter is longer.
// "switching_frames" counts the frames in which stashed objects were still being switched, and
// "misplaced" the objects not in their sector's state once the camera has stopped (0 when right);
// "crossing_us" is the worst of the crossings' own frames and "switching_us" the median of the frames
// after them that still switched (both least times over the passes, like "worst_us" and "median_us").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "app/Boot.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/detail/Registry.h"
#include "game/core/world/SectorManager.h"
#include "game/core/world/StashManager.h"

using namespace engine;
using DunorGame::GlobalComponent::SectorManager;
using DunorGame::GlobalComponent::StashManager;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmFrames = 30;
constexpr int kFrames = 240;
constexpr int kPasses = 5;
constexpr int kSettleFrames = 360;  // 6 s: sector updates at rest, the switch, the NPCs' 2 s checks

struct FrameFigures {
    double meanUs = 0, worstUs = 0;
    size_t renderers = 0;
};

FrameFigures Measure(Runtime& runtime) {
    for (int i = 0; i < kWarmFrames; ++i) runtime.Tick(kFrame);
    std::vector<double> us;
    for (int i = 0; i < kFrames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        runtime.Tick(kFrame);
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    FrameFigures f;
    for (double u : us) f.meanUs += u;
    f.meanUs /= static_cast<double>(us.size());
    f.worstUs = *std::max_element(us.begin(), us.end());
    f.renderers = render_detail::GetRegistry().renderers.Size();
    return f;
}

std::filesystem::path BenchData() {
    return std::filesystem::temp_directory_path() / ("dunor_city_bench_" + std::to_string(::getpid()));
}

void BootOnce() {
    static bool booted = false;
    if (booted) return;
    booted = true;
    Log::SetStderrLevel(LogLevel::Error);
    app::UseDataFolder(BenchData().string());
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

void BM_HeadlessCityFrame(benchmark::State& state) {
    BootOnce();
    FrameFigures base, tripled;
    for (auto _ : state) {
        Runtime runtime;
        if (!LoadGame(runtime)) {
            state.SkipWithError("the Game scene did not load");
            return;
        }
        base = Measure(runtime);
        for (const char* root : {"City", "RootCity"}) {
            GameObject* original = GameObject::Find(root);
            if (!original) continue;
            for (int copy = 0; copy < 2; ++copy) runtime.Instantiate(original);
        }
        tripled = Measure(runtime);
        state.SetIterationTime((base.meanUs + tripled.meanUs) * 1e-6);
        runtime.Shutdown();
    }
    state.counters["renderers"] = static_cast<double>(base.renderers);
    state.counters["frame_us"] = base.meanUs;
    state.counters["worst_us"] = base.worstUs;
    state.counters["tripled_renderers"] = static_cast<double>(tripled.renderers);
    state.counters["tripled_frame_us"] = tripled.meanUs;
    state.counters["tripled_worst_us"] = tripled.worstUs;
    const double perBase = base.meanUs / std::max<size_t>(base.renderers, 1);
    const double perTripled = tripled.meanUs / std::max<size_t>(tripled.renderers, 1);
    state.counters["per_renderer_ratio"] = perBase > 0 ? perTripled / perBase : 0;
}
BENCHMARK(BM_HeadlessCityFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

double Worst(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// Managed objects whose state differs from their sector's: 0 once every switch has landed.
int MisplacedObjects(const SectorManager& sectors, const StashManager& stash) {
    const std::vector<int> active = sectors.GetAllActiveSectors();
    int wrong = 0;
    for (int s = 0; s < static_cast<int>(sectors.SectorCount()); ++s) {
        const bool on = std::find(active.begin(), active.end(), s) != active.end();
        for (const GameObject* go : stash.ObjectsOf(s)) wrong += go->ActiveSelf() != on ? 1 : 0;
    }
    return wrong;
}

struct PathRun {
    std::vector<double> us, cpuUs;  // per frame of the path
    std::vector<char> crossed, switching;
    int crossings = 0, switchingFrames = 0, misplaced = 0;
    std::string error;
};

PathRun DrivePath() {
    constexpr float kSpeed = 30;  // m/s: fast enough for the look-ahead block
    PathRun run;
    Runtime runtime;
    if (!LoadGame(runtime)) {
        run.error = "the Game scene did not load";
        return run;
    }
    Camera* camera = Camera::Main();
    SectorManager* sectors = SectorManager::HasInstance() ? SectorManager::Instance() : nullptr;
    StashManager* stash = StashManager::HasInstance() ? StashManager::Instance() : nullptr;
    if (!camera || !sectors || !stash) {
        run.error = "the Game scene has no main camera, sector manager or stash manager";
        return run;
    }
    // Along the middle row, from the centre of its first sector to the centre of its tenth.
    const int row = sectors->SectorLineCount / 2;
    const Vector3 from = sectors->GetSectorCenter(sectors->SectorByCoords(0, row));
    const Vector3 to = sectors->GetSectorCenter(sectors->SectorByCoords(9, row));
    Transform* eye = camera->GetTransform();
    const float height = eye->Position().y;
    auto place = [&](float metres) {
        Vector3 p = Vector3::MoveTowards(from, to, metres);
        p.y = height;
        eye->SetPosition(p);
    };
    // The camera rig pulls the camera back to the player after each frame, so it is placed before
    // every frame, here too: the grid must see the viewer at the start long enough to move its active
    // set there and for the NPCs left behind to go back to the pool, or the path would begin with a
    // jump across the city instead of a drive.
    for (int i = 0; i < kSettleFrames; ++i) {
        place(0);
        runtime.Tick(kFrame);
    }
    const float length = Vector3::Distance(from, to);
    int sector = sectors->ViewerSector();
    for (float travelled = 0; travelled <= length; travelled += kSpeed * static_cast<float>(kFrame)) {
        place(travelled);
        const bool switchingBefore = stash->IsSwitching();
        const double cpu0 = ThreadCpuUs();
        const auto t0 = std::chrono::steady_clock::now();
        runtime.Tick(kFrame);
        run.us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        run.cpuUs.push_back(ThreadCpuUs() - cpu0);
        const bool crossed = sectors->ViewerSector() != sector;
        if (crossed) {
            sector = sectors->ViewerSector();
            ++run.crossings;
        }
        run.crossed.push_back(crossed);
        run.switching.push_back(!crossed && (switchingBefore || stash->IsSwitching()));
        if (stash->IsSwitching()) ++run.switchingFrames;
    }
    // Standing at the end, every object must reach its sector's state.
    for (int i = 0; i < kSettleFrames && stash->IsSwitching(); ++i) {
        place(length);
        runtime.Tick(kFrame);
    }
    run.misplaced = MisplacedObjects(*sectors, *stash);
    runtime.Shutdown();
    return run;
}

void BM_SectorCrossingFrames(benchmark::State& state) {
    BootOnce();
    std::vector<PathRun> runs;
    for (auto _ : state) {
        runs.clear();
        double total = 0;
        for (int pass = 0; pass < kPasses; ++pass) {
            runs.push_back(DrivePath());
            if (!runs.back().error.empty()) {
                state.SkipWithError(runs.back().error.c_str());
                return;
            }
            for (double u : runs.back().us) total += u;
        }
        state.SetIterationTime(total * 1e-6);
    }
    // Every pass does the same work frame by frame (fixed steps, the same path), so the least time of
    // each frame over the passes keeps what the frame costs and sheds most of what other processes took.
    const size_t frames = runs.front().us.size();
    std::vector<double> us(frames), cpuUs(frames), allUs, allCpuUs;
    for (size_t f = 0; f < frames; ++f) {
        us[f] = cpuUs[f] = std::numeric_limits<double>::max();
        for (const PathRun& r : runs) {
            us[f] = std::min(us[f], r.us.at(f));
            cpuUs[f] = std::min(cpuUs[f], r.cpuUs.at(f));
        }
    }
    int misplaced = 0;
    for (const PathRun& r : runs) {
        allUs.insert(allUs.end(), r.us.begin(), r.us.end());
        allCpuUs.insert(allCpuUs.end(), r.cpuUs.begin(), r.cpuUs.end());
        misplaced = std::max(misplaced, r.misplaced);
    }
    std::vector<double> crossingUs, switchingUs;
    for (size_t f = 0; f < frames; ++f) {
        if (runs.front().crossed[f]) crossingUs.push_back(us[f]);
        if (runs.front().switching[f]) switchingUs.push_back(us[f]);
    }
    state.counters["crossing_us"] = Worst(crossingUs);
    state.counters["switching_us"] = Median(switchingUs);
    const double median = Median(us), worst = Worst(us);
    const double medianCpu = Median(cpuUs), worstCpu = Worst(cpuUs);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["crossings"] = runs.front().crossings;
    state.counters["switching_frames"] = runs.front().switchingFrames;
    state.counters["misplaced"] = misplaced;
    state.counters["median_us"] = median;
    state.counters["worst_us"] = worst;
    state.counters["ratio"] = median > 0 ? worst / median : 0;
    state.counters["median_cpu_us"] = medianCpu;
    state.counters["worst_cpu_us"] = worstCpu;
    state.counters["cpu_ratio"] = medianCpu > 0 ? worstCpu / medianCpu : 0;
    const double rawMedian = Median(allUs), rawMedianCpu = Median(allCpuUs);
    state.counters["raw_ratio"] = rawMedian > 0 ? Worst(allUs) / rawMedian : 0;
    state.counters["raw_cpu_ratio"] = rawMedianCpu > 0 ? Worst(allCpuUs) / rawMedianCpu : 0;
}
BENCHMARK(BM_SectorCrossingFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(BenchData(), ec);
    return 0;
}
