#pragma once

#include <functional>
#include <string>

namespace engine {

class ScreenCapture {
public:
    // Writes the frame as a PNG at the end of the current frame, superSize times the window size in
    // both directions (below 1 counts as 1). Headless: a warning and no file. onWritten runs once the
    // file is on disk, never when it could not be written or the request was replaced.
    static void CaptureScreenshot(const std::string& path, int superSize = 1,
                                  std::function<void()> onWritten = {});
    static bool Pending();
    // Renderer use: the request of this frame, if any; then whether its file was written.
    static bool TakeRequest(std::string& path, int& superSize);
    static void ReportWritten(bool written);
};

}  // namespace engine
