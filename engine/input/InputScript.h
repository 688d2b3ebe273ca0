#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

struct RawInputEvent;

// Input events at given frames, for tests and the headless runner. Frame numbers are
// Time::FrameCount() values: an event for frame F is applied at the start of frame F, so its
// "down" reads true during frame F. Events for frames that have already begun apply at the start of
// the next frame.
//
//   InputScript s;
//   s.Tap(3, KeyCode::Space).Click(5, {100, 200});
//   Input::RunScript(s);
class InputScript {
  public:
    InputScript();
    ~InputScript();
    InputScript(const InputScript&);
    InputScript& operator=(const InputScript&);

    InputScript& KeyDown(int frame, KeyCode key);
    InputScript& KeyUp(int frame, KeyCode key);
    // Down at `frame`, up `holdFrames` frames later.
    InputScript& Tap(int frame, KeyCode key, int holdFrames = 1);
    InputScript& MouseMove(int frame, const Vector2& position);
    InputScript& MouseDelta(int frame, const Vector2& delta);
    InputScript& MouseDown(int frame, int button = 0);
    InputScript& MouseUp(int frame, int button = 0);
    // Moves there and presses at `frame`, releases `holdFrames` later.
    InputScript& Click(int frame, const Vector2& position, int button = 0, int holdFrames = 1);
    InputScript& Scroll(int frame, const Vector2& delta);
    InputScript& Text(int frame, std::string text);
    InputScript& Touch(int frame, int finger, TouchPhase phase, const Vector2& position);
    InputScript& JoystickAxis(int frame, int axis, float value);
    // Anything else (a virtual axis, a button of the virtual layer) at the start of that frame.
    InputScript& Do(int frame, std::function<void()> action);

    struct Entry;
    const std::vector<Entry>& Entries() const { return entries_; }

  private:
    InputScript& Add(int frame, RawInputEvent e);
    std::vector<Entry> entries_;
};

}  // namespace engine
