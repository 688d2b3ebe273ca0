// 100 path queries across a city of 10 x 10 blocks, against the same number of straight surface
// rays between the same points. The "ratio" counter is the cost of the paths over the rays.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavTypes.h"

using namespace engine;

namespace {

constexpr int kBlocks = 10;
constexpr float kPitch = 40;   // block and street
constexpr float kStreet = 10;  // street width
constexpr int kQueries = 100;

NavMeshSourceGeometry City() {
    NavMeshSourceGeometry g;
    const float size = kBlocks * kPitch + kStreet;
    g.AddGround(Vector3::Zero(), size, size);
    const float start = -kBlocks * kPitch * 0.5f;
    for (int i = 0; i < kBlocks; ++i)
        for (int j = 0; j < kBlocks; ++j) {
            const Vector3 c{start + (i + 0.5f) * kPitch, 10, start + (j + 0.5f) * kPitch};
            g.AddBox(c, {kPitch - kStreet, 20, kPitch - kStreet});
        }
    return g;
}

// Points on the streets: a random street line, a random place along it.
std::vector<std::pair<Vector3, Vector3>> Trips() {
    std::mt19937 rng(7);
    const float start = -kBlocks * kPitch * 0.5f;
    std::uniform_int_distribution<int> line(0, kBlocks);
    std::uniform_real_distribution<float> along(start, -start);
    auto point = [&] {
        const float a = start + static_cast<float>(line(rng)) * kPitch, b = along(rng);
        return rng() & 1 ? Vector3{a, 0, b} : Vector3{b, 0, a};
    };
    std::vector<std::pair<Vector3, Vector3>> trips;
    for (int i = 0; i < kQueries; ++i) trips.emplace_back(point(), point());
    return trips;
}

void BM_CityPathsAgainstRays(benchmark::State& state) {
    RegisterCoreTypes();
    RegisterNavTypes();
    Log::SetStderrLevel(LogLevel::Error);
    Runtime runtime;
    if (!NavMesh::Build(City())) {
        state.SkipWithError("the city mesh did not build");
        return;
    }
    const auto trips = Trips();
    NavMeshPath path;
    NavMeshHit hit;
    double pathNs = 0, rayNs = 0;
    int complete = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (const auto& [a, b] : trips) {
            NavMesh::CalculatePath(a, b, NavMesh::kAllAreas, path);
            complete += path.Status() == NavMeshPathStatus::PathComplete;
        }
        auto t1 = std::chrono::steady_clock::now();
        for (const auto& [a, b] : trips) benchmark::DoNotOptimize(NavMesh::Raycast(a, b, hit, NavMesh::kAllAreas));
        benchmark::ClobberMemory();
        auto t2 = std::chrono::steady_clock::now();
        pathNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        rayNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ratio"] = rayNs > 0 ? pathNs / rayNs : 0;
    state.counters["rays_us"] = rayNs / 1000.0 / n;
    state.counters["complete"] = static_cast<double>(complete) / n;
}
BENCHMARK(BM_CityPathsAgainstRays)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
