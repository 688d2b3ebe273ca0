#pragma once

namespace engine {

enum class CursorLockMode { None = 0, Locked = 1, Confined = 2 };

// The system pointer. Locked hides it, keeps it in the window's centre and reports relative motion
// (SDL's relative mouse mode); Confined keeps it inside the window. Headless only the state is kept.
class Cursor {
  public:
    static CursorLockMode LockState();
    static void SetLockState(CursorLockMode mode);
    static bool Visible();
    static void SetVisible(bool visible);
};

}  // namespace engine
