/*
 * Draws an immediate-mode editor for one configuration. While the live GUI flag is on,
 * Config::OnGUI calls Draw, which places the window; Contents then walks the parameter sets and
 * hands each parameter to Editor. The widgets get references to the stored fields, so an edit is
 * in the set without a separate apply step. Scroll position, chosen mode and the transitions
 * toggle are kept in the Config, so they survive from one draw to the next.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/Device.h"
#include "engine/ui/Gui.h"
#include "engine/ui/GuiLayout.h"
#include "game/camera/config/Config.h"
#include "game/camera/utils/GUIUtils.h"

namespace DunorGame::CameraSystem {

// The "Live GUI" window: every parameter of the shown modes with an editor that writes into the stored
// set at once, and the blend times.
class ConfigLiveWindow {
  public:
    static void Draw(Config& c) {
        const float width = std::min(c.WindowSize.x, static_cast<float>(engine::Screen::Width()));
        const float height = std::min(c.WindowSize.y, static_cast<float>(engine::Screen::Height()));
        // WindowPos.x is the gap to the right edge: a 1920 wide screen, width 400 and x 20 put the
        // left side at 1500.
        const engine::Rect rect{static_cast<float>(engine::Screen::Width()) - width - c.WindowPos.x,
                                c.WindowPos.y, width, height};
        // The id comes from the Config's address, so it stays the same between draws; the mask
        // keeps it from turning negative as an int.
        const int id = static_cast<int>(std::hash<const void*>()(&c) & 0x7fffffff);
        engine::GUI::Window(
            id, rect, [&c](int) { Contents(c); }, "Live GUI");
    }

  private:
    static void Contents(Config& c) {
        c.scrolling_ = engine::GUILayout::BeginScrollView(c.scrolling_);
        // "All" takes index 0, which shifts the modes by one: modeIndex_ 2 shows Params.At(1)
        // alone.
        std::vector<std::string> names{"All"};
        for (const auto& entry : c.Params) names.push_back(entry.first);
        GUIUtils::Selection("Show modes", names, c.modeIndex_);
        for (size_t i = 0; i < c.Params.Size(); ++i) {
            if (c.modeIndex_ != 0 && static_cast<size_t>(c.modeIndex_) != i + 1) continue;
            auto& [mode, set] = c.Params.At(i);
            engine::GUILayout::Label(engine::GUIContent(mode));
            for (auto& [name, param] : set) Editor(name, *param);
        }
        // A blend needs two modes, so a single set gets no transition sliders.
        if (c.Params.Size() > 1) {
            GUIUtils::Separator("", 10);
            GUIUtils::Toggle("Show transitions", c.showTransitions_);
            if (c.showTransitions_) {
                engine::GUILayout::Label(engine::GUIContent("Transitions"));
                for (auto& [mode, seconds] : c.Transitions) GUIUtils::SliderEdit(mode, 0.0f, 2.0f, seconds);
            }
        }
        engine::GUILayout::EndScrollView();
    }

    // The object's dynamic type picks the widget, and a type without a branch here draws nothing.
    // A range brings its own slider bounds.
    static void Editor(const std::string& name, Param& p) {
        if (auto* b = dynamic_cast<BoolParam*>(&p))
            GUIUtils::Toggle(name, b->value);
        else if (auto* r = dynamic_cast<RangeParam*>(&p))
            GUIUtils::SliderEdit(name, r->min, r->max, r->value);
        else if (auto* v3 = dynamic_cast<Vector3Param*>(&p))
            GUIUtils::Vector3(name, v3->value);
        else if (auto* v2 = dynamic_cast<Vector2Param*>(&p))
            GUIUtils::Vector2(name, v2->value);
        else if (auto* s = dynamic_cast<StringParam*>(&p))
            GUIUtils::String(name, s->value);
        else if (auto* sel = dynamic_cast<SelectionParam*>(&p))
            GUIUtils::Selection(name, sel->value, sel->index);
    }
};

void Config::OnGUI() {
    if (enableLiveGUI_) ConfigLiveWindow::Draw(*this);
}

}  // namespace DunorGame::CameraSystem
