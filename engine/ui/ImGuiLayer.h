#pragma once

#include <array>
#include <memory>

#include "engine/core/Vector2.h"

struct ImFont;
struct ImGuiContext;

namespace engine {

class UiDrawList;

// The Dear ImGui context of the UI module: DejaVu fonts at a few sizes (bigger and smaller text
// scales the nearest one), input fed from the input module (so scripted input reaches it), the
// OpenGL 3 renderer once a window's context is current. Without a window the frame runs and its
// draw data is dropped.
class ImGuiLayer {
  public:
    static constexpr std::array<float, 3> kFontSizes{14.0f, 28.0f, 56.0f};
    static constexpr float kDefaultFontSize = 14.0f;

    ImGuiLayer();
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    void BeginFrame(const Vector2& screenSize, float deltaTime, bool toWindow);
    // The retained UI, below every window of the immediate GUI.
    void DrawUi(const UiDrawList& list);
    void EndFrame(bool toWindow);
    bool InFrame() const { return inFrame_; }
    float ScreenHeight() const { return screen_.y; }

    ImFont* FontFor(float size, bool bold) const;
    ImGuiContext* Context() const { return context_; }

  private:
    void BuildFonts();
    void FeedInput();

    ImGuiContext* context_ = nullptr;
    ImFont* fonts_[2][kFontSizes.size()] = {};
    Vector2 screen_;
    bool inFrame_ = false;
    bool rendererReady_ = false;
    // A button pressed and released within one frame is shown to ImGui as released a frame later.
    bool pendingRelease_[5] = {};
};

}  // namespace engine
