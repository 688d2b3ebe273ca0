/*
 * Runs the render side of a frame in two steps: AfterUpdate moves the particles, then Render
 * samples trails, draws the scene, overlays and any requested screenshot, and swaps the window.
 * Without a GL device Render stops after the bookkeeping, so particles and trails go on while
 * nothing is drawn. Both steps leave their counts in stats_, which Stats completes on request when
 * visibility is worked out on demand. The GL scene renderer is created lazily and tied to the
 * device it was made for.
 */
#include "engine/render/RenderModule.h"

#include <cstdio>

#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/detail/Culling.h"
#include "engine/render/detail/Registry.h"
#include "engine/render/gl/Device.h"
#include "engine/render/gl/SceneRenderer.h"

namespace engine {

void WindowEventsModule::BeginFrame() {
    Window::PumpEvents();
}

RenderModule* RenderModule::Install(Runtime& runtime, bool headless, const WindowOptions& options) {
    RegisterRenderTypes();
    if (auto* existing = runtime.GetModule<RenderModule>()) return existing;
    if (!headless && !Window::IsOpen()) Window::Open(options);
    if (!runtime.GetModule<WindowEventsModule>())
        runtime.AddModule(std::make_unique<WindowEventsModule>(), WindowEventsModule::kOrder);
    return static_cast<RenderModule*>(runtime.AddModule(std::make_unique<RenderModule>(), kOrder));
}

RenderModule::RenderModule() {
    // Only a change of level touches vsync, so the window's own choice holds until then.
    qualityToken_ = QualitySettings::Changed().Add([](int) {
        // A replaced preset list raises the same event, so it sets vsync too.
        if (Window::IsOpen()) Window::SetVSync(QualitySettings::Current().vSyncCount > 0);
    });
}

RenderModule::~RenderModule() {
    // The event outlives the module, so its listener has to be taken off here.
    QualitySettings::Changed().Remove(qualityToken_);
}

void RenderModule::AfterUpdate() {
    const float dt = Time::DeltaTime();
    int particles = 0;
    for (ParticleSystem* ps : render_detail::GetRegistry().particles.Items()) {
        if (!ps->IsActiveAndEnabled()) continue;
        ps->Step(dt);
        particles += ps->ParticleCount();
    }
    stats_.particles = particles;
}

const RenderModule::FrameStats& RenderModule::Stats() const {
    auto& registry = render_detail::GetRegistry();
    if (registry.visibilityOnDemand) {
        // Headless frames leave visibility to whoever asks; so do these counters.
        stats_.cameras = Camera::AllCamerasCount();
        int visible = 0;
        registry.renderers.ForEach([&visible](Renderer* r) { visible += r->IsVisible() ? 1 : 0; });
        stats_.visibleRenderers = visible;
        stats_.drawCalls = 0;
    }
    return stats_;
}

void RenderModule::Render() {
    const double now = Time::GameTimeAsDouble();
    // Sampled ahead of the device check so that trails also advance in headless runs.
    for (TrailRenderer* t : render_detail::GetRegistry().trails.Items())
        if (t->IsActiveAndEnabled()) t->Sample(now);
    gl::Device* device = gl::Device::Current();
    auto& registry = render_detail::GetRegistry();
    ++registry.frame;
    registry.visibilityOnDemand = !device || Window::IsHeadless();
    if (!device) {
        Gizmos::EndFrame();
        return;
    }
    // A scene renderer belongs to one device; when the current device is another one, it is
    // rebuilt.
    if (!scene_ || sceneDevice_ != device) {
        scene_ = std::make_unique<gl::SceneRenderer>(*device);
        sceneDevice_ = device;
    }
    // Zeroed here and copied to stats_ after the swap, so the figure covers one Render call.
    device->drawCalls = 0;
    gl::FrameCounters counters;
    scene_->RenderFrame(counters);
    Gizmos::EndFrame();
    Window::RunOverlays();
    std::string path;
    int superSize = 1;
    if (ScreenCapture::TakeRequest(path, superSize))
        ScreenCapture::ReportWritten(scene_->WriteScreenshot(path, superSize));
    Window::Swap();
    // The error is taken each frame even once logging has stopped, since the initialiser runs
    // before the flag is tested.
    if (const uint32_t error = gl::Device::TakeError(); error && !glErrorLogged_) {
        // Once: a broken state repeats every frame.
        char hex[16];
        std::snprintf(hex, sizeof(hex), "0x%04X", error);
        Log::Error(std::string("OpenGL error ") + hex + " while drawing the frame");
        glErrorLogged_ = true;
    }
    stats_.cameras = counters.cameras;
    stats_.visibleRenderers = counters.visibleRenderers;
    stats_.drawCalls = device->drawCalls;
}

}  // namespace engine
