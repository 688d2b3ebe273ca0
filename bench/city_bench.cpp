// Headless frames of the committed Game scene, as the game runs them (every module, the camera
// path, the sectors), against the same scene with its city instantiated twice more, so that the
// live renderers triple. "per_renderer_ratio" is the frame's cost per live renderer of the larger
// city over the committed one: near 1 (or below) when nothing grows faster than the renderers.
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
#include "engine/render/detail/Registry.h"

using namespace engine;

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

void BM_HeadlessCityFrame(benchmark::State& state) {
    const auto data =
        std::filesystem::temp_directory_path() / ("dunor_city_bench_" + std::to_string(::getpid()));
    Log::SetStderrLevel(LogLevel::Error);
    app::UseDataFolder(data.string());
    app::RegisterAllTypes();
    TypeRegistry::Instance().Freeze();
    app::ApplyProjectSettings();
    FrameFigures base, tripled;
    for (auto _ : state) {
        Runtime runtime;
        app::BootOptions boot;
        boot.headless = true;
        app::InstallModules(runtime, boot);
        if (const SceneEntry* first = ProjectSettings::FirstScene())
            SceneManager::LoadImmediately(first->name);
        if (!SceneManager::LoadImmediately("Game")) {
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
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_HeadlessCityFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
