/*
 * Holds at most one screenshot request and passes it from the caller to the renderer, which takes
 * it with TakeRequest and then calls ReportWritten.
 */
#include "engine/render/ScreenCapture.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Window.h"

namespace engine {

namespace {
struct Request {
    std::string path;
    int superSize = 1;
    bool pending = false;
    std::function<void()> onWritten;
    std::function<void()> taken;  // of the request the renderer is writing
};
Request& Pending_() {
    static Request r;
    return r;
}
}  // namespace

void ScreenCapture::CaptureScreenshot(const std::string& path, int superSize,
                                      std::function<void()> onWritten) {
    if (Window::IsHeadless()) {
        Log::Warning("Screenshot \"" + path + "\" not taken: there is no window");
        return;
    }
    // A request not yet taken is overwritten, callback included.
    Request& r = Pending_();
    r.path = path;
    r.superSize = std::max(1, superSize);
    r.pending = true;
    r.onWritten = std::move(onWritten);
}

bool ScreenCapture::Pending() { return Pending_().pending; }

bool ScreenCapture::TakeRequest(std::string& path, int& superSize) {
    Request& r = Pending_();
    if (!r.pending) return false;
    path = r.path;
    superSize = r.superSize;
    r.pending = false;
    // Moving the callback to its own slot lets a new request arrive during the write without
    // replacing it.
    r.taken = std::exchange(r.onWritten, {});
    return true;
}

void ScreenCapture::ReportWritten(bool written) {
    // Emptied before the call, so the callback runs once at most and may itself request another
    // screenshot.
    std::function<void()> done = std::exchange(Pending_().taken, {});
    if (written && done) done();
}

}  // namespace engine
