#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/render/Window.h"

namespace engine {

namespace gl {
class Device;
class SceneRenderer;
}  // namespace gl

// Polls the window's events first thing in the frame (order 50), before input reads them.
class WindowEventsModule : public RuntimeModule {
  public:
    static constexpr int kOrder = 50;
    const char* Name() const override { return "WindowEvents"; }
    void BeginFrame() override;
};

// Steps particles after the frame's updates, then draws every camera by depth, the debug lines,
// the window overlays and screenshots, and swaps. Headless it keeps components' state (particles,
// trails, visibility) and draws nothing.
class RenderModule : public RuntimeModule {
  public:
    static constexpr int kOrder = 600;

    // Adds the window-events and render modules once (returns the existing one). Not headless, it
    // opens the window with `options` unless one is open; when that fails the game runs headless.
    static RenderModule* Install(Runtime& runtime, bool headless, const WindowOptions& options = {});

    RenderModule();
    ~RenderModule() override;
    const char* Name() const override { return "Render"; }
    void AfterUpdate() override;
    void Render() override;

    bool Headless() const { return Window::IsHeadless(); }
    // Counters of the last frame, for tests and the debug overlay.
    struct FrameStats {
        int cameras = 0;
        int visibleRenderers = 0;
        int drawCalls = 0;
        int particles = 0;
    };
    const FrameStats& Stats() const;

  private:
    mutable FrameStats stats_;
    std::unique_ptr<gl::SceneRenderer> scene_;
    const gl::Device* sceneDevice_ = nullptr;  // the context scene_ was made for
    bool glErrorLogged_ = false;
    uint64_t qualityToken_ = 0;
};

}  // namespace engine
