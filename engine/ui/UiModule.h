#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class BaseRaycaster;
class Canvas;
class EventSystem;
class Graphic;
class Selectable;
struct GuiState;
class ImGuiLayer;

// Runs the UI each frame (module order 700): fades after the updates; in the render step, canvas
// scalers, root rectangles and layout, then one Dear ImGui frame in which the canvases are drawn
// (by sort order, into ImGui's background list, below the immediate GUI) and every component's
// OnGUI runs. With a window this happens inside the window's overlay; headless the same frame runs
// without drawing, so layout, hit tests, events and OnGUI logic behave alike.
class UiModule final : public RuntimeModule {
  public:
    static constexpr int kOrder = 700;

    UiModule();
    ~UiModule() override;

    static UiModule* Install(Runtime& runtime);
    static UiModule* Instance();

    const char* Name() const override { return "UI"; }
    void AfterUpdate() override;
    void Render() override;

    void RegisterCanvas(Canvas* c);
    void UnregisterCanvas(Canvas* c);
    // Enabled root canvases in drawing order: camera canvases (by camera depth), then overlays;
    // each by sorting order, then by when they were enabled.
    std::vector<Canvas*> RootCanvases() const;
    int RenderOrderOf(const Canvas* c) const;
    void RegisterRaycaster(BaseRaycaster* r);
    void UnregisterRaycaster(BaseRaycaster* r);
    std::vector<BaseRaycaster*> Raycasters() const;
    void RegisterSelectable(Selectable* s);
    void UnregisterSelectable(Selectable* s);
    void RegisterEventSystem(EventSystem* e);
    void UnregisterEventSystem(EventSystem* e);
    EventSystem* CurrentEventSystem() const;
    void AddFading(Graphic* g);

    // Scalers, root rectangles, layout and widget states of every canvas.
    void UpdateLayout();
    // The retained UI's geometry as it stands now.
    const UiDrawList& BuildDrawList();
    int FramesDrawnToWindow() const { return windowFrames_; }

    GuiState& Gui() { return *gui_; }
    ImGuiLayer& Layer() { return *layer_; }

  private:
    void RunFrame(bool draw);
    void OnOverlay();

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<BaseRaycaster>> raycasters_;
    std::vector<Ref<Selectable>> selectables_;
    std::vector<Ref<EventSystem>> eventSystems_;
    std::vector<Ref<Graphic>> fading_;
    UiDrawList drawList_;
    std::vector<CanvasElement> elements_;  // the draw walk's memory, kept between frames
    std::unique_ptr<ImGuiLayer> layer_;
    std::unique_ptr<GuiState> gui_;
    int overlayToken_ = -1;
    int lastFrame_ = -1;
    int windowFrames_ = 0;
};

}  // namespace engine
