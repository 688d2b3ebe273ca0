#pragma once

#include <string>

namespace engine {

class ScreenCapture {
public:
    // Writes the frame as a PNG at the end of the current frame, superSize times the window size in
    // both directions (below 1 counts as 1). Headless: a warning and no file.
    static void CaptureScreenshot(const std::string& path, int superSize = 1);
    static bool Pending();
    // Renderer use: the request of this frame, if any.
    static bool TakeRequest(std::string& path, int& superSize);
};

}  // namespace engine
