// Headless frames of the committed Game scene, as the game runs them (every module, the camera
// path, the sectors), against the same scene with its city instantiated twice more, so that the
// live renderers triple. "per_renderer_ratio" is the frame's cost per live renderer of the larger
// city over the committed one: near 1 (or below) when nothing grows faster than the renderers.
// The sector crossing drives the main camera across ten sectors of the committed scene at a car's
// speed; "ratio" is its worst frame over its median frame, the crossings switching stashed objects.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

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

using namespace engine;
using DunorGame::GlobalComponent::SectorManager;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmFrames = 30;
constexpr int kFrames = 240;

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

void BM_SectorCrossingFrames(benchmark::State& state) {
    BootOnce();
    constexpr float kSpeed = 30;  // m/s: fast enough for the look-ahead block
    std::vector<double> us;
    int crossings = 0;
    for (auto _ : state) {
        Runtime runtime;
        if (!LoadGame(runtime)) {
            state.SkipWithError("the Game scene did not load");
            return;
        }
        Camera* camera = Camera::Main();
        SectorManager* sectors = SectorManager::HasInstance() ? SectorManager::Instance() : nullptr;
        if (!camera || !sectors) {
            state.SkipWithError("the Game scene has no main camera or no sector manager");
            return;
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
        place(0);
        for (int i = 0; i < kWarmFrames; ++i) runtime.Tick(kFrame);  // settles in the first sector
        const float length = Vector3::Distance(from, to);
        int sector = sectors->ViewerSector();
        us.clear();
        crossings = 0;
        for (float travelled = 0; travelled <= length; travelled += kSpeed * static_cast<float>(kFrame)) {
            place(travelled);
            const auto t0 = std::chrono::steady_clock::now();
            runtime.Tick(kFrame);
            us.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
            if (sectors->ViewerSector() != sector) {
                sector = sectors->ViewerSector();
                ++crossings;
            }
        }
        double total = 0;
        for (double u : us) total += u;
        state.SetIterationTime(total * 1e-6);
        runtime.Shutdown();
    }
    std::vector<double> sorted = us;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    const double worst = sorted.empty() ? 0 : sorted.back();
    state.counters["frames"] = static_cast<double>(us.size());
    state.counters["crossings"] = crossings;
    state.counters["median_us"] = median;
    state.counters["worst_us"] = worst;
    state.counters["ratio"] = median > 0 ? worst / median : 0;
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
