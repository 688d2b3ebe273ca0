/*
 * Keeps lists of the canvases, raycasters, selectables, event systems and fading graphics, and
 * produces one UI frame from them per engine frame. A frame does the layout, draws the canvases if
 * asked to, then runs the immediate GUI callbacks. It starts from the window overlay with drawing,
 * or from Render without it; both compare lastFrame_ with the frame count, so whichever comes
 * first does the work.
 */
#include "engine/ui/UiModule.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/data/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GuiState.h"
#include "engine/ui/ImGuiLayer.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiCast.h"

namespace engine {

namespace {
UiModule* g_instance = nullptr;

template <class T>
void Add(std::vector<Ref<T>>& list, T* item) {
    // Adding an item twice keeps its first position. Position matters: CurrentEventSystem searches
    // from the end, and RootCanvases uses it to break ties.
    if (std::find(list.begin(), list.end(), Ref<T>(item)) == list.end()) list.push_back(item);
}
template <class T>
void Remove(std::vector<Ref<T>>& list, T* item) {
    // Expired references go in the same pass, so calling this with null clears out just those.
    std::erase_if(list, [&](const Ref<T>& r) { return r.Get() == item || !r; });
}
}  // namespace

UiModule::UiModule() : layer_(std::make_unique<ImGuiLayer>()), gui_(std::make_unique<GuiState>()) {
    g_instance = this;
    overlayToken_ = Window::AddOverlay(100, [this] { OnOverlay(); });
}

UiModule::~UiModule() {
    // The overlay callback captures this and uses both members released below, so it has to go
    // first.
    Window::RemoveOverlay(overlayToken_);
    gui_.reset();
    layer_.reset();
    // A module constructed later may have taken over the pointer, which must then stay.
    if (g_instance == this) g_instance = nullptr;
}

UiModule* UiModule::Install(Runtime& runtime) {
    if (auto* existing = runtime.GetModule<UiModule>()) return existing;
    auto* m = static_cast<UiModule*>(runtime.AddModule(std::make_unique<UiModule>(), kOrder));
    // RunFrame calls RunGuiCallbacks itself, and this flag records that on the runtime.
    runtime.guiDrivenByModule = true;
    return m;
}

UiModule* UiModule::Instance() {
    return Runtime::Current() ? g_instance : nullptr;
}

void UiModule::RegisterCanvas(Canvas* c) {
    Add(canvases_, c);
}
void UiModule::UnregisterCanvas(Canvas* c) {
    Remove(canvases_, c);
}
void UiModule::RegisterRaycaster(BaseRaycaster* r) {
    Add(raycasters_, r);
}
void UiModule::UnregisterRaycaster(BaseRaycaster* r) {
    Remove(raycasters_, r);
}
void UiModule::RegisterSelectable(Selectable* s) {
    Add(selectables_, s);
}
void UiModule::UnregisterSelectable(Selectable* s) {
    Remove(selectables_, s);
}
void UiModule::RegisterEventSystem(EventSystem* e) {
    Add(eventSystems_, e);
}
void UiModule::UnregisterEventSystem(EventSystem* e) {
    Remove(eventSystems_, e);
}
void UiModule::AddFading(Graphic* g) {
    Add(fading_, g);
}

EventSystem* UiModule::CurrentEventSystem() const {
    // The latest registered event system that is active wins; when it is disabled, the one before
    // it takes over.
    for (auto it = eventSystems_.rbegin(); it != eventSystems_.rend(); ++it)
        if (EventSystem* e = it->Get(); e && e->IsActiveAndEnabled()) return e;
    return nullptr;
}

std::vector<BaseRaycaster*> UiModule::Raycasters() const {
    std::vector<BaseRaycaster*> out;
    for (const auto& r : raycasters_)
        if (r) out.push_back(r.Get());
    return out;
}

std::vector<Canvas*> UiModule::RootCanvases() const {
    struct Entry {
        Canvas* c;
        int group;
        float cameraDepth;
        size_t index;
    };
    std::vector<Entry> entries;
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i].Get();
        if (!c || !c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        Camera* cam = c->EventCamera();
        // Canvases with an event camera form group 0 and the others group 1. With cameras at
        // depths 0 and 5 and one overlay, the order is depth 0, depth 5, overlay, even if the
        // depth 0 canvas has sortingOrder 100, since sortingOrder counts only between equal
        // depths.
        entries.push_back({c, cam ? 0 : 1, cam ? cam->depth : 0.0f, i});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.group != b.group) return a.group < b.group;
        if (a.cameraDepth != b.cameraDepth) return a.cameraDepth < b.cameraDepth;
        if (a.c->sortingOrder != b.c->sortingOrder) return a.c->sortingOrder < b.c->sortingOrder;
        return a.index < b.index;
    });
    std::vector<Canvas*> out;
    for (const Entry& e : entries) out.push_back(e.c);
    return out;
}

int UiModule::RenderOrderOf(const Canvas* c) const {
    const auto roots = RootCanvases();
    auto it = std::find(roots.begin(), roots.end(), c);
    return it == roots.end() ? -1 : static_cast<int>(it - roots.begin());
}

void UiModule::AfterUpdate() {
    // Loops over a copy because Remove edits fading_ on the way. A graphic stays listed for as
    // long as StepFade returns true.
    for (const Ref<Graphic>& g : std::vector<Ref<Graphic>>(fading_))
        if (Graphic* gr = g.Get(); !gr || !gr->StepFade()) Remove(fading_, gr);
}

void UiModule::UpdateLayout() {
    for (Canvas* c : RootCanvases()) {
        // The scale is applied before the root rectangle is updated, and layout runs last, inside
        // that rectangle.
        if (auto* scaler = FindComponent<CanvasScaler>(c->GetGameObject());
            scaler && scaler->IsActiveAndEnabled())
            scaler->Handle();
        c->UpdateRootRect();
        LayoutRebuilder::ForceRebuildLayoutImmediate(c->GetRectTransform());
    }
    // A copy again, so a RefreshState that registers or unregisters widgets cannot upset the loop.
    for (const Ref<Selectable>& s : std::vector<Ref<Selectable>>(selectables_))
        if (Selectable* sel = s.Get(); sel && sel->IsActiveAndEnabled()) sel->RefreshState();
}

const UiDrawList& UiModule::BuildDrawList() {
    drawList_.Clear();
    // Takes over the buffer's memory and returns it at the end, so its capacity is reused from
    // frame to frame.
    std::vector<CanvasElement> elements = std::move(elements_);
    for (Canvas* c : RootCanvases()) {
        elements.clear();
        WalkCanvas(*c, elements);
        for (const CanvasElement& e : elements) {
            if (!e.visible) continue;
            drawList_.SetClip(e.clipped, e.clip);
            e.graphic->Populate(drawList_, *c, e.alpha);
        }
    }
    drawList_.SetClip(false, {});
    elements_ = std::move(elements);
    return drawList_;
}

void UiModule::RunFrame(bool draw) {
    // Marked before any work, so an overlay or Render call made during this frame returns at once.
    lastFrame_ = Time::FrameCount();
    UpdateLayout();
    const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    layer_->BeginFrame(screen, Time::UnscaledDeltaTime(), draw);
    if (draw) layer_->DrawUi(BuildDrawList());
    GuiBeginFrame(*gui_, screen);
    Runtime::Get().RunGuiCallbacks();
    GuiEndFrame(*gui_);
    layer_->EndFrame(draw);
    if (draw) ++windowFrames_;
}

void UiModule::OnOverlay() {
    if (!Runtime::Current() || lastFrame_ == Time::FrameCount()) return;
    RunFrame(true);
}

void UiModule::Render() {
    if (lastFrame_ != Time::FrameCount()) RunFrame(false);
}

}  // namespace engine
