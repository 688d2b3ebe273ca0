// 100 path queries across a city of 10 x 10 blocks, against bare Detour doing the same work on the
// same mesh and endpoints: nearest polygons of both ends, findPath, the closest point of a partial
// result, findStraightPath. The "ratio" counter is the cost of NavMesh::CalculatePath over Detour's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <utility>
#include <vector>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/nav/NavModule.h"
#include "engine/nav/NavTypes.h"

using namespace engine;

namespace {

// Builds one navigation mesh of a street grid and runs the same fixed list of trips over it twice
// per iteration, first through the engine's path call and then through a hand-written Detour
// sequence. Both sides read the mesh owned by the runtime's navigation module, and the Detour side
// takes its search limits and filter from there too. The runtime must therefore exist before the
// mesh is built and outlive the bare query. Corner totals from both sides are reported beside the
// times.
constexpr int kBlocks = 10;
constexpr float kPitch = 40;   // block and street
constexpr float kStreet = 10;  // street width
constexpr int kQueries = 100;

NavMeshSourceGeometry City() {
    NavMeshSourceGeometry g;
    // One street more than the blocks need, 10 * 40 + 10 = 410, so the outermost blocks also have
    // a full street on their outer side.
    const float size = kBlocks * kPitch + kStreet;
    g.AddGround(Vector3::Zero(), size, size);
    const float start = -kBlocks * kPitch * 0.5f;
    for (int i = 0; i < kBlocks; ++i)
        for (int j = 0; j < kBlocks; ++j) {
            // Centres sit half a pitch in from the grid lines: block 0 is at -200 + 20 = -180 and
            // spans -195 to -165, leaving a 10-wide street centred on -200.
            const Vector3 c{start + (i + 0.5f) * kPitch, 10, start + (j + 0.5f) * kPitch};
            g.AddBox(c, {kPitch - kStreet, 20, kPitch - kStreet});
        }
    return g;
}

// Points on the streets: a random street line, a random place along it.
std::vector<std::pair<Vector3, Vector3>> Trips() {
    // The fixed seed gives each run of the same build the same trips, so results can be compared.
    std::mt19937 rng(7);
    const float start = -kBlocks * kPitch * 0.5f;
    // Both bounds are included: 10 blocks have 11 street lines.
    std::uniform_int_distribution<int> line(0, kBlocks);
    std::uniform_real_distribution<float> along(start, -start);
    auto point = [&] {
        const float a = start + static_cast<float>(line(rng)) * kPitch, b = along(rng);
        // One random bit decides whether the street runs along z or along x.
        return rng() & 1 ? Vector3{a, 0, b} : Vector3{b, 0, a};
    };
    std::vector<std::pair<Vector3, Vector3>> trips;
    for (int i = 0; i < kQueries; ++i) trips.emplace_back(point(), point());
    return trips;
}

// The plain Detour sequence for one trip; the number of corners, 0 without a path.
int BarePath(const dtNavMeshQuery& q, const dtQueryFilter& filter, const Vector3& a, const Vector3& b,
             std::vector<dtPolyRef>& polys, std::vector<float>& corners) {
    const float* extents = Raw(NavMeshWorld::kQueryExtents);
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    // Detour reports success with a zero reference when no polygon lies within the extents, so
    // both are tested. The call also writes the snapped point to start, which later calls use in
    // place of a.
    if (dtStatusFailed(q.findNearestPoly(Raw(a), extents, &filter, &startRef, start)) || !startRef) return 0;
    if (dtStatusFailed(q.findNearestPoly(Raw(b), extents, &filter, &endRef, end)) || !endRef) return 0;
    int count = 0;
    const dtStatus status = q.findPath(startRef, endRef, start, end, &filter, polys.data(), &count,
                                       static_cast<int>(polys.size()));
    if (dtStatusFailed(status) || count == 0) return 0;
    // A partial path stops short of the goal's polygon. The end is pulled onto the last polygon
    // reached, so that the straight path ends inside the corridor it is given.
    if (dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[static_cast<size_t>(count - 1)] != endRef)
        q.closestPointOnPoly(polys[static_cast<size_t>(count - 1)], end, end, nullptr);
    // Room for corners grows with the corridor: 5 polygons allow 12 corners, or 36 floats.
    const int capacity = count * 2 + 2;
    // The buffer only grows and is shared by all trips, so allocation soon stops affecting the
    // baseline.
    if (corners.size() < static_cast<size_t>(capacity) * 3) corners.resize(static_cast<size_t>(capacity) * 3);
    int n = 0;
    if (dtStatusFailed(q.findStraightPath(start, end, polys.data(), count, corners.data(), nullptr, nullptr,
                                          &n, capacity)))
        return 0;
    return n;
}

void BM_CityPathsAgainstBareDetour(benchmark::State& state) {
    RegisterCoreTypes();
    RegisterNavTypes();
    // Keeps messages below error level off stderr, where writing them would disturb the timing.
    Log::SetStderrLevel(LogLevel::Error);
    Runtime runtime;
    if (!NavMesh::Build(City())) {
        state.SkipWithError("the city mesh did not build");
        return;
    }
    NavModule* module = NavModule::Require();
    // Borrowed from the module, so it must not be freed here and is valid only while the runtime
    // keeps this world.
    const dtNavMesh* mesh = module->World()->Mesh();
    dtNavMeshQuery* bare = dtAllocNavMeshQuery();
    // The node limit bounds how far a search can spread; a different one could turn some full
    // paths into partial ones.
    bare->init(mesh, NavMeshWorld::kMaxSearchNodes);
    dtQueryFilter filter;
    module->FillFilter(filter, NavMesh::kAllAreas);
    // Its size is passed to findPath as the longest corridor allowed, so it is a limit as well as
    // a buffer.
    std::vector<dtPolyRef> polys(NavMeshWorld::kMaxPathPolys);
    std::vector<float> corners;

    const auto trips = Trips();
    // Reused for every query, as polys and corners are on the Detour side.
    NavMeshPath path;
    double pathNs = 0, bareNs = 0;
    long ours = 0, theirs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (const auto& [a, b] : trips) {
            NavMesh::CalculatePath(a, b, NavMesh::kAllAreas, path);
            ours += static_cast<long>(path.Corners().size());
        }
        auto t1 = std::chrono::steady_clock::now();
        for (const auto& [a, b] : trips) theirs += BarePath(*bare, filter, a, b, polys, corners);
        // Makes the compiler treat memory as observed here, so pending writes are finished before
        // t2 is read.
        benchmark::ClobberMemory();
        auto t2 = std::chrono::steady_clock::now();
        pathNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        bareNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    // Pairs with dtAllocNavMeshQuery; the query holds a pointer to the mesh, so it is released
    // while the runtime is still alive.
    dtFreeNavMeshQuery(bare);
    const double n = static_cast<double>(state.iterations());
    state.counters["ratio"] = bareNs > 0 ? pathNs / bareNs : 0;
    // Microseconds for a whole pass of 100 trips, not for one query: 2,000,000 ns over 10
    // iterations gives 200.
    state.counters["detour_us"] = bareNs / 1000.0 / n;
    // Both sides must have found the same corners, or they did not do the same work.
    state.counters["corners"] = static_cast<double>(ours) / n;
    state.counters["detour_corners"] = static_cast<double>(theirs) / n;
}
BENCHMARK(BM_CityPathsAgainstBareDetour)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
