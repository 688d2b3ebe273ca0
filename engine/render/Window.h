#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

struct WindowOptions {
    std::string title = "Dunor";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    // Created but not shown: tests and off-screen captures.
    bool hidden = false;
    // Never more frames than the display shows, even where vsync is off or ignored. Benchmarks
    // that measure the cost of a frame turn it off.
    bool paceToDisplay = true;
};

// The one game window and its OpenGL 3.3 core context. Without an open window the game is headless:
// sizes still answer (the last requested size), handlers stay registered and nothing is drawn.
class Window {
  public:
    using EventHandler = std::function<void(const void* sdlEvent)>;
    using Overlay = std::function<void()>;
    using ResizeHandler = std::function<void(int width, int height)>;

    // False (with the reason logged) when no window or context could be made; the game then runs
    // headless at the requested size.
    static bool Open(const WindowOptions& options);
    static void Close();
    static bool IsOpen();
    static bool IsHeadless() { return !IsOpen(); }
    // Whether the desktop may blank the screen: not while Screen::SleepTimeout() is kNeverSleep
    // (applied when the window opens and at each event poll).
    static bool ScreenSaverAllowed();

    // Drawable size in pixels.
    static int Width();
    static int Height();
    // Resizes the window, or sets the headless size.
    static void SetSize(int width, int height);
    static bool Fullscreen();
    static void SetFullscreen(bool fullscreen);
    static void SetTitle(const std::string& title);
    static void SetVSync(bool on);

    // SDL_Window* and SDL_GLContext, for the immediate GUI's backends; null when headless.
    static void* NativeWindow();
    static void* GLContext();

    // Every polled SDL event goes to each handler (cast the pointer to const SDL_Event*). Tokens
    // remove them again.
    static int AddEventHandler(EventHandler handler);
    static void RemoveEventHandler(int token);
    // Drawing after the 3D scene and before the buffer swap, lower order first.
    static int AddOverlay(int order, Overlay overlay);
    static void RemoveOverlay(int token);
    // Called with the drawable size at once, then whenever it changes (the app keeps the data
    // layer's Screen in step this way).
    static int AddResizeHandler(ResizeHandler handler);
    static void RemoveResizeHandler(int token);

    // Polls SDL and dispatches; a close request asks the runtime to quit. The frame's first step.
    static void PumpEvents();
    // Default framebuffer, full viewport, then every overlay.
    static void RunOverlays();
    // Presents the frame. At most two frames wait in the driver; when paced, a swap that returns
    // before a display refresh has passed sleeps out the rest of it.
    static void Swap();
    static size_t QueuedFrames();
};

}  // namespace engine
