// Headless UI frames: 200 widgets (buttons with labels in a grid, a slider, a layout group) laid out,
// hit by the moving mouse and run through the GUI pass, against an empty frame of the same runtime
// (the widgets' canvas switched off), timed in the same run. "ratio" is the cost of the full frame
// over the empty one, "us_per_widget" what each widget adds to the frame; the draw list is built as
// a window would draw it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/Device.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiTypes.h"

using namespace engine;

namespace {

// Counts game objects, so in the frame benchmark a button and its label are two widgets, giving
// 100 of each.
constexpr int kWidgets = 200;

// Creates an object whose transform is a RectTransform from the start, which the unchecked casts
// here and in the callers rely on. A null parent leaves the object at the top level, as for the
// canvas.
GameObject* NewUi(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::CreateWithTransform(name, *TypeRegistry::Of<RectTransform>());
    if (parent) dynamic_cast<RectTransform*>(go->GetTransform())->SetParent(parent, false);
    return go;
}

void BM_FrameOf200Widgets(benchmark::State& state) {
    RegisterCoreTypes();
    RegisterUiTypes();
    Log::SetStderrLevel(LogLevel::Warning);
    // There is no window to take a size from, so the screen size is set by hand before the modules
    // and the canvas exist.
    Screen::SetSize(1280, 720);
    Runtime runtime;
    InputModule::Install(runtime);
    UiModule* ui = UiModule::Install(runtime);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvas = NewUi("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<GraphicRaycaster>();
    GameObject* grid = NewUi("Grid", canvas->GetTransform());
    auto* gridRect = dynamic_cast<RectTransform*>(grid->GetTransform());
    // Anchors at opposite corners with a zero size delta stretch the grid over its whole parent.
    gridRect->SetAnchorMin({0, 0});
    gridRect->SetAnchorMax({1, 1});
    gridRect->SetSizeDelta({0, 0});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    // A cell plus its gap takes 64 by 34 units, so a row of 20 cells spans 1276 of the 1280 units
    // of screen width.
    layout->cellSize = {60, 30};
    layout->spacing = {4, 4};
    int made = 0;
    // Each pass adds two widgets, so the total is met exactly because kWidgets is even; an odd
    // value would end one over. The first pass makes "Button0" with the text "Item 1", the second
    // "Button2" with "Item 3".
    while (made < kWidgets) {
        GameObject* b = NewUi("Button" + std::to_string(made), grid->GetTransform());
        b->AddComponent<Image>();
        b->AddComponent<Button>();
        ++made;
        GameObject* label = NewUi("Label", b->GetTransform());
        auto* text = label->AddComponent<Text>();
        text->text = "Item " + std::to_string(made);
        // Keeps the label from being a ray target itself, so that the pointer can reach the button
        // beneath it.
        text->raycastTarget = false;
        ++made;
    }
    // An untimed tick first, so that one-time setup of the new widgets stays out of the measured
    // frames.
    runtime.Tick(0.02);

    double fullNs = 0, emptyNs = 0;
    float x = 0;
    for (auto _ : state) {
        // Steps the pointer 13 units a frame, up to 1209, then back to 0. The move is made before
        // t0, so simulating it is not timed, while the tick's response to it is.
        x = x > 1200 ? 0 : x + 13;
        Input::SimulateMouseMove({x, 360});
        auto t0 = std::chrono::steady_clock::now();
        runtime.Tick(0.02);
        // Building the draw list is a separate call after the tick. It is inside both timed spans,
        // so the ratio compares like with like.
        ui->BuildDrawList();
        auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        // The event system is an object of its own outside the canvas, so it stays active and its
        // work counts towards the empty frame too.
        canvas->SetActive(false);
        state.ResumeTiming();
        auto t2 = std::chrono::steady_clock::now();
        runtime.Tick(0.02);
        ui->BuildDrawList();
        auto t3 = std::chrono::steady_clock::now();
        state.PauseTiming();
        canvas->SetActive(true);
        state.ResumeTiming();
        fullNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        emptyNs += std::chrono::duration<double, std::nano>(t3 - t2).count();
        // The reported time is the full frame alone, in seconds; pausing the timer does not affect
        // it, as the benchmark uses manual time.
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["ratio"] = emptyNs > 0 ? fullNs / emptyNs : 0;
    state.counters["empty_us"] = emptyNs / 1000.0 / static_cast<double>(state.iterations());
    // What each widget adds to a frame.
    state.counters["us_per_widget"] =
        (fullNs - emptyNs) / 1000.0 / static_cast<double>(state.iterations()) / kWidgets;
    // One more build after the loop, when the canvas is on again, so counting the commands costs
    // no measured time.
    state.counters["commands"] = static_cast<double>(ui->BuildDrawList().Commands().size());
}
BENCHMARK(BM_FrameOf200Widgets)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Ray casting alone: every widget under a sweep of points, against the same count of plain rect
// containment tests done by hand.
void BM_RaycastAll200Widgets(benchmark::State& state) {
    RegisterCoreTypes();
    RegisterUiTypes();
    Log::SetStderrLevel(LogLevel::Warning);
    Screen::SetSize(1280, 720);
    Runtime runtime;
    InputModule::Install(runtime);
    UiModule::Install(runtime);
    // The pointer is kept because the loop calls the ray cast directly, without ticking the
    // runtime.
    auto* es = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvas = NewUi("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<GraphicRaycaster>();
    std::vector<Rect> plain;
    for (int i = 0; i < kWidgets; ++i) {
        GameObject* w = NewUi("W", canvas->GetTransform());
        auto* rt = dynamic_cast<RectTransform*>(w->GetTransform());
        // With both anchors on the same corner, the size delta is the widget's actual size and its
        // position is measured from that corner.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetSizeDelta({50, 50});
        // Centres of a grid of 20 columns and 10 rows, 60 units apart: index 0 is at (30, 30),
        // index 199 at (1170, 570).
        const Vector2 p{30.0f + (i % 20) * 60, 30.0f + (i / 20) * 60};
        rt->SetAnchoredPosition(p);
        w->AddComponent<Image>();
        // The same square by its corner instead of its centre, hence minus half of 50: index 0
        // covers 5 to 55 on both axes. This assumes a pivot in the middle of the widget.
        plain.push_back({p.x - 25, p.y - 25, 50, 50});
    }
    // Lets the runtime process the new widgets once before they are cast against.
    runtime.Tick(0.02);
    std::vector<RaycastResult> hits;
    double castNs = 0, plainNs = 0;
    int found = 0;
    float x = 0;
    for (auto _ : state) {
        x = x > 1200 ? 0 : x + 7;
        auto t0 = std::chrono::steady_clock::now();
        es->RaycastAll(Vector2{x, 300}, hits);
        auto t1 = std::chrono::steady_clock::now();
        // The baseline tests all 200 rectangles at the same point as the cast, with no early exit,
        // so its cost does not depend on where the point lies.
        for (const Rect& r : plain) found += r.Contains({x, 300});
        auto t2 = std::chrono::steady_clock::now();
        castNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        plainNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    // Uses the count, so the compiler cannot drop the baseline loop as dead code.
    benchmark::DoNotOptimize(found);
    state.counters["ratio"] = plainNs > 0 ? castNs / plainNs : 0;
}
BENCHMARK(BM_RaycastAll200Widgets)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
