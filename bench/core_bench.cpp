// A frame of 1,000, 10,000 and 100,000 behaviours with Update and FixedUpdate, against a plain loop
// making the same virtual calls. The "ratio" counter is the cost of the runtime's frame over the
// plain loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

class Spinner : public Behaviour {
  public:
    float angle = 0;
    void Update() override { angle += 0.5f; }
    void FixedUpdate() override { angle -= 0.25f; }
};

void BM_FrameOfBehaviours(benchmark::State& state) {
    RegisterCoreTypes();
    TypeRegistry::Instance().Type<Spinner>("Bench.Spinner").Base<Behaviour>();
    Runtime runtime;
    std::vector<Spinner*> spinners;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) spinners.push_back(GameObject::Create("s")->AddComponent<Spinner>());
    runtime.Tick(0.02);  // Starts

    std::vector<Component*> plain(spinners.begin(), spinners.end());
    double runtimeNs = 0, plainNs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        runtime.Tick(0.02);  // one fixed step and one update
        auto t1 = std::chrono::steady_clock::now();
        for (Component* c : plain) c->FixedUpdate();
        for (Component* c : plain) c->Update();
        benchmark::ClobberMemory();
        auto t2 = std::chrono::steady_clock::now();
        runtimeNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        plainNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["ratio"] = plainNs > 0 ? runtimeNs / plainNs : 0;
    state.counters["plain_us"] = plainNs / 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameOfBehaviours)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
