/*
 * Owns the one SDL window, its OpenGL context and the callbacks attached to it, all in a single
 * shared state. Opening creates window, context, GL functions and device in that order, and
 * closing takes them down in reverse; if opening fails, the game goes on headless with the size it
 * asked for. A frame pumps events, draws, runs the overlays and then swaps, which also limits
 * queued frames and paces the loop. Size changes pass through one notifier that updates Screen
 * first and the resize handlers after it.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/Device.h"
#include "engine/render/detail/FramePacing.h"
#include "engine/render/gl/Device.h"
#include "engine/render/gl/GlApi.h"

namespace engine {

namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<gl::Device> device;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // Shared by all three kinds of callback, so a token is unique across them; the first one is 1.
    int nextToken = 0;
    std::map<int, Window::EventHandler> eventHandlers;
    std::multimap<int, std::pair<int, Window::Overlay>> overlays;  // by order: token, callback
    std::map<int, Window::ResizeHandler> resizeHandlers;
    int appliedSleepTimeout = 0;  // meaningful once the window is open
    bool paced = true;
    int refreshHz = 0;  // 0 when the display does not say
    std::unique_ptr<render_detail::FrameQueue> frames;
    render_detail::FramePacer pacer;
};

WindowState& State() {
    // Allocated once and never deleted, so it stays usable while other statics are destroyed at
    // exit.
    static WindowState* s = new WindowState();
    return *s;
}

void NotifyResize() {
    WindowState& s = State();
    Screen::SetSize(s.width, s.height);
    // Iterates over a copy, because a handler may add or remove handlers; one removed during the
    // pass is still called in that pass.
    auto handlers = s.resizeHandlers;
    for (auto& [token, fn] : handlers) fn(s.width, s.height);
}

void ReadDrawableSize() {
    WindowState& s = State();
    if (!s.window) return;
    int w = 0, h = 0;
    // Asks for pixels, which on a high-DPI display can exceed the window's own units. Empty sizes
    // are ignored, so width and height stay at least 1.
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    if (w > 0 && h > 0 && (w != s.width || h != s.height)) {
        s.width = w;
        s.height = h;
        NotifyResize();
    }
}

// SDL keeps the screen saver off while a window is open unless told otherwise; the game's sleep
// timeout decides instead. A timeout in seconds cannot be given to the desktop, so anything but
// never-sleep leaves sleeping to the system.
void ApplySleepTimeout(bool force) {
    WindowState& s = State();
    const int timeout = Screen::SleepTimeout();
    if (!force && timeout == s.appliedSleepTimeout) return;
    s.appliedSleepTimeout = timeout;
    if (timeout == Screen::kNeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void ReadRefreshRate() {
    WindowState& s = State();
    SDL_DisplayMode mode{};
    // Any failure gives 0, the value SDL itself uses for an unknown rate.
    s.refreshHz = s.window && SDL_GetWindowDisplayMode(s.window, &mode) == 0 ? mode.refresh_rate : 0;
}

std::unique_ptr<render_detail::FrameQueue> MakeFrameQueue() {
    render_detail::FrameQueue::Api api;
    api.finish = [] { gl::glFinish(); };
    // Needs the GL functions loaded first. If one of the three is missing, only finish is set.
    if (gl::glFenceSync && gl::glClientWaitSync && gl::glDeleteSync) {
        api.fence = [] { return static_cast<void*>(gl::glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)); };
        api.wait = [](void* f) {
            // Bounded, so that a lost context cannot hang the loop.
            constexpr GLuint64 kSlice = 100'000'000;  // ns
            // 50 waits of 100 ms give up after about 5 seconds.
            for (int i = 0; i < 50; ++i) {
                // The flush bit sends the fence to the GPU; an unflushed fence might never signal.
                // Any result but a timeout, including an error, ends the wait.
                const GLenum r =
                    gl::glClientWaitSync(static_cast<GLsync>(f), GL_SYNC_FLUSH_COMMANDS_BIT, kSlice);
                if (r != GL_TIMEOUT_EXPIRED) return;
            }
        };
        api.release = [](void* f) { gl::glDeleteSync(static_cast<GLsync>(f)); };
    }
    return std::make_unique<render_detail::FrameQueue>(std::move(api));
}

}  // namespace

bool Window::Open(const WindowOptions& options) {
    WindowState& s = State();
    // Recorded before anything can fail, so headless code has a size and fullscreen state to work
    // with.
    s.width = std::max(1, options.width);
    s.height = std::max(1, options.height);
    s.fullscreen = options.fullscreen;
    Screen::SetFullScreen(options.fullscreen);
    Screen::SetSize(s.width, s.height);
    if (s.window) return true;
    auto fail = [&](const std::string& why) {
        Log::Warning("No window (" + why + "); running headless");
        // The context goes before its window. Either may still be null, depending on how far
        // opening got.
        if (s.context) SDL_GL_DeleteContext(s.context);
        if (s.window) SDL_DestroyWindow(s.window);
        s.context = nullptr;
        s.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(SDL_GetError());
    // SDL reads these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                s.width, s.height, flags);
    if (!s.window) return fail(SDL_GetError());
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) return fail(SDL_GetError());
    SDL_GL_MakeCurrent(s.window, s.context);
    const char* missing = nullptr;
    // Function loading and the swap interval both need the context made current above.
    if (!gl::LoadFunctions(missing)) return fail(std::string("OpenGL function missing: ") + missing);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    s.paced = options.paceToDisplay;
    ReadRefreshRate();
    s.frames = MakeFrameQueue();
    s.device = std::make_unique<gl::Device>();
    std::string error;
    if (!s.device->Init(error)) {
        // The device must go while the context still exists, since fail deletes the context.
        s.device.reset();
        return fail(error);
    }
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    // With high DPI a 1280×720 window can have a 2560×1440 drawable, and pixels are what rendering
    // uses.
    if (w > 0 && h > 0) s.width = w, s.height = h;
    Log::Info(std::string("Window ") + std::to_string(s.width) + "x" + std::to_string(s.height) + ", " +
              reinterpret_cast<const char*>(gl::glGetString(GL_RENDERER)));
    // Forced, because the remembered timeout describes nothing until a window has been opened.
    ApplySleepTimeout(true);
    // Sent even when the size is as requested, so handlers added before opening learn of it.
    NotifyResize();
    return true;
}

void Window::Close() {
    WindowState& s = State();
    if (!s.window) return;
    // Frame queue and device hold GL objects and are destroyed while the context is alive.
    // Handlers, overlays and the last size survive, so the window can be opened again.
    s.frames.reset();
    s.device.reset();
    SDL_GL_DeleteContext(s.context);
    SDL_DestroyWindow(s.window);
    s.context = nullptr;
    s.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::IsOpen() {
    return State().window != nullptr;
}

bool Window::ScreenSaverAllowed() { return State().window && SDL_IsScreenSaverEnabled(); }

int Window::Width() {
    return State().width;
}

int Window::Height() {
    return State().height;
}

void Window::SetSize(int width, int height) {
    WindowState& s = State();
    width = std::max(1, width);
    height = std::max(1, height);
    if (s.window) {
        SDL_SetWindowSize(s.window, width, height);
        // The drawable decides the stored size, so handlers hear the real pixel size and only if
        // it changed.
        ReadDrawableSize();
        return;
    }
    if (width == s.width && height == s.height) return;
    s.width = width;
    s.height = height;
    NotifyResize();
}

bool Window::Fullscreen() {
    return State().fullscreen;
}

void Window::SetFullscreen(bool fullscreen) {
    WindowState& s = State();
    s.fullscreen = fullscreen;
    Screen::SetFullScreen(fullscreen);
    if (s.window) {
        SDL_SetWindowFullscreen(s.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        ReadDrawableSize();
    }
}

void Window::SetTitle(const std::string& title) {
    if (SDL_Window* w = State().window) SDL_SetWindowTitle(w, title.c_str());
}

void Window::SetVSync(bool on) {
    if (State().window) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void* Window::NativeWindow() {
    return State().window;
}

void* Window::GLContext() {
    return State().context;
}

int Window::AddEventHandler(EventHandler handler) {
    WindowState& s = State();
    s.eventHandlers[++s.nextToken] = std::move(handler);
    return s.nextToken;
}

void Window::RemoveEventHandler(int token) {
    State().eventHandlers.erase(token);
}

int Window::AddOverlay(int order, Overlay overlay) {
    WindowState& s = State();
    // Keyed by order, so overlays run from low to high, and those of equal order in the sequence
    // they were added.
    s.overlays.emplace(order, std::make_pair(++s.nextToken, std::move(overlay)));
    return s.nextToken;
}

void Window::RemoveOverlay(int token) {
    auto& o = State().overlays;
    // The map is keyed by order, not token, hence the search; it stops at once because erasing
    // invalidates the iterator.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it->second.first == token) {
            o.erase(it);
            return;
        }
}

int Window::AddResizeHandler(ResizeHandler handler) {
    WindowState& s = State();
    // The newcomer is told the current size at once and need not wait for a change.
    if (handler) handler(s.width, s.height);
    s.resizeHandlers[++s.nextToken] = std::move(handler);
    return s.nextToken;
}

void Window::RemoveResizeHandler(int token) {
    State().resizeHandlers.erase(token);
}

void Window::PumpEvents() {
    WindowState& s = State();
    if (!s.window) return;
    ApplySleepTimeout(false);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        auto handlers = s.eventHandlers;  // a handler may remove itself
        // Handlers see each event before the window reacts to it, so during a resize event they
        // still read the old size.
        for (auto& [token, fn] : handlers) fn(&e);
        const bool closed =
            e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
        if (closed)
            if (Runtime* rt = Runtime::Current()) rt->RequestQuit();
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ReadDrawableSize();
        // The window may now be on another display with a different refresh rate.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MOVED) ReadRefreshRate();
    }
}

void Window::RunOverlays() {
    WindowState& s = State();
    if (!s.window || s.overlays.empty()) return;
    // Gives overlays a known starting state: the whole window, no depth, culling or scissor test,
    // and ordinary alpha blending.
    gl::glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::glViewport(0, 0, s.width, s.height);
    gl::glDisable(GL_DEPTH_TEST);
    gl::glDisable(GL_CULL_FACE);
    gl::glDisable(GL_SCISSOR_TEST);
    gl::glEnable(GL_BLEND);
    gl::glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::glUseProgram(0);
    gl::glBindVertexArray(0);
    auto overlays = s.overlays;
    for (auto& [order, entry] : overlays) Runtime::SafeCall(nullptr, "window overlay", entry.second);
    // Overlays change GL state behind the device's back, so it must not rely on what it remembers.
    if (s.device) s.device->InvalidateState();
}

void Window::Swap() {
    WindowState& s = State();
    if (!s.window) return;
    SDL_GL_SwapWindow(s.window);
    // Counted after the swap, so the frame's commands, swap included, come before this point.
    if (s.frames) s.frames->FrameSubmitted();
    const auto now = render_detail::FramePacer::Clock::now();
    const auto present = s.pacer.AfterSwap(now, s.paced, s.refreshHz);
    // Sleeps only if the pacer's chosen time is still ahead; a late frame continues at once.
    if (present > now) std::this_thread::sleep_until(present);
}

size_t Window::QueuedFrames() {
    return State().frames ? State().frames->Queued() : 0;
}

}  // namespace engine
