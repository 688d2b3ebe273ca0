// A frame of 2,000 lit primitives against an empty frame (the same camera and lights, the
// primitives switched off), both drawn in the same run. "ratio" is the cost of the full frame over
// the empty one. Needs an OpenGL context: a display, or SDL's off-screen driver; skipped without.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

constexpr int kPrimitives = 2000;

// Makes sure a window exists and tells the caller whether it has one. A window that is already
// open is kept as it is, with the options it was opened with.
bool OpenWindow() {
    if (Window::IsOpen()) return true;
    const char* display = std::getenv("DISPLAY");
    // SDL picks its video driver when video starts, so this has to be set before Window::Open. A
    // DISPLAY that is set but empty counts as no display, and the final 1 overwrites any driver
    // chosen in the environment.
    setenv("SDL_VIDEODRIVER", display && *display ? "x11" : "offscreen", 1);
    WindowOptions options;
    options.width = 1280;
    options.height = 720;
    // With vsync or display pacing on, a tick could wait for the screen, and that wait would be
    // measured as frame cost.
    options.vsync = false;
    options.paceToDisplay = false;
    options.hidden = true;
    return Window::Open(options);
}

void BM_FrameOf2000LitPrimitives(benchmark::State& state) {
    RegisterCoreTypes();
    RegisterRenderTypes();
    Log::SetStderrLevel(LogLevel::Warning);
    if (!OpenWindow()) {
        state.SkipWithError("no OpenGL context (no display and no off-screen driver)");
        return;
    }
    {
        // The inner block makes the runtime end before Window::Close below, so its teardown runs
        // while the window is still open.
        Runtime runtime;
        RenderModule::Install(runtime, false);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform()->SetPosition({0, 25, -60});
        cam->GetTransform()->LookAt(Vector3{0, 0, 20});
        cam->AddComponent<Camera>()->farClipPlane = 500;
        GameObject* sun = GameObject::Create("Sun");
        sun->GetTransform()->SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>()->type = LightType::Directional;
        for (int i = 0; i < 4; ++i) {
            GameObject* lamp = GameObject::Create("Lamp");
            lamp->GetTransform()->SetPosition({-30.0f + 20.0f * i, 3, 20});
            lamp->AddComponent<Light>()->range = 25;
        }
        GameObject* root = GameObject::Create("Primitives");
        const PrimitiveType kinds[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                       PrimitiveType::Cylinder};
        for (int i = 0; i < kPrimitives; ++i) {
            GameObject* p = Primitives::Create(kinds[i % 4]);
            p->GetTransform()->SetParent(root->GetTransform());
            // Lays out rows of 46, two units apart. Index 45 ends the first row at x = 45, z =
            // -10, index 46 starts the next at x = -45, z = -8, and the last, 1999, lands at x =
            // -3, z = 76.
            p->GetTransform()->SetPosition({-45.0f + 2.0f * (i % 46), 0.5f, -10.0f + 2.0f * (i / 46)});
            // Each primitive gets a material from its own Create call. The periods 7, 5 and 3
            // share no factor, so a colour repeats after 105 primitives.
            p->GetComponent<MeshRenderer>()->SetSharedMaterial(
                Material::Create("Standard", Color{(i % 7) / 7.0f, (i % 5) / 5.0f, (i % 3) / 3.0f, 1}));
        }
        runtime.Tick(0.02);  // uploads

        double fullNs = 0, emptyNs = 0;
        for (auto _ : state) {
            auto t0 = std::chrono::steady_clock::now();
            runtime.Tick(0.02);
            auto t1 = std::chrono::steady_clock::now();
            state.PauseTiming();
            // Switching the parent off takes out the whole set in one call. The camera and lights
            // are not under it, so the second tick still has them.
            root->SetActive(false);
            state.ResumeTiming();
            auto t2 = std::chrono::steady_clock::now();
            runtime.Tick(0.02);
            auto t3 = std::chrono::steady_clock::now();
            state.PauseTiming();
            // Must be back on before the next pass, whose first tick is the full frame.
            root->SetActive(true);
            state.ResumeTiming();
            fullNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
            emptyNs += std::chrono::duration<double, std::nano>(t3 - t2).count();
            // Manual time is given in seconds and covers the full frame alone. The empty frame
            // shows up just in the counters.
            state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        }
        // A ratio of the two totals, not a mean of per-pass ratios, with 0 if no empty time was
        // measured.
        state.counters["ratio"] = emptyNs > 0 ? fullNs / emptyNs : 0;
        state.counters["empty_us"] = emptyNs / 1000.0 / static_cast<double>(state.iterations());
    }
    Window::Close();
}
BENCHMARK(BM_FrameOf2000LitPrimitives)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
