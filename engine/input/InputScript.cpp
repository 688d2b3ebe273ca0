/*
 * Builds a list of input events tagged with frame numbers and hands it to the current input
 * module. The builder calls end up in Add, which appends an entry and returns the script so that
 * calls can be chained. RunScript copies the entries into the schedule of the InputState, where
 * they wait for their frame.
 */
#include "engine/input/InputScript.h"

#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputState.h"

namespace engine {

// Defined here because it holds a RawInputEvent by value, which the header only declares.
struct InputScript::Entry {
    int frame;
    RawInputEvent event;
};

// These are defaulted here, where Entry is complete, since copying or destroying the vector needs
// its full type.
InputScript::InputScript() = default;
InputScript::~InputScript() = default;
InputScript::InputScript(const InputScript&) = default;
InputScript& InputScript::operator=(const InputScript&) = default;

InputScript& InputScript::Add(int frame, RawInputEvent e) {
    entries_.push_back(Entry{frame, std::move(e)});
    return *this;
}

InputScript& InputScript::KeyDown(int frame, KeyCode key) {
    return Add(frame, RawInputEvent::Key(key, true));
}

InputScript& InputScript::KeyUp(int frame, KeyCode key) {
    return Add(frame, RawInputEvent::Key(key, false));
}

InputScript& InputScript::Tap(int frame, KeyCode key, int holdFrames) {
    KeyDown(frame, key);
    // At least one frame lies between press and release: a tap at frame 3 with holdFrames 0 is
    // released at frame 4. Within a single frame the key would never read as held.
    return KeyUp(frame + (holdFrames < 1 ? 1 : holdFrames), key);
}

InputScript& InputScript::MouseMove(int frame, const Vector2& position) {
    return Add(frame, RawInputEvent::MouseMove(position));
}

InputScript& InputScript::MouseDelta(int frame, const Vector2& delta) {
    return Add(frame, RawInputEvent::MouseDelta(delta));
}

InputScript& InputScript::MouseDown(int frame, int button) {
    return KeyDown(frame, MouseButtonKey(button));
}
InputScript& InputScript::MouseUp(int frame, int button) {
    return KeyUp(frame, MouseButtonKey(button));
}

InputScript& InputScript::Click(int frame, const Vector2& position, int button, int holdFrames) {
    // Events of one frame apply in the order they were added, so the move has to precede the press
    // for it to land at `position`.
    MouseMove(frame, position);
    MouseDown(frame, button);
    return MouseUp(frame + (holdFrames < 1 ? 1 : holdFrames), button);
}

InputScript& InputScript::Scroll(int frame, const Vector2& delta) {
    return Add(frame, RawInputEvent::Scroll(delta));
}

InputScript& InputScript::Text(int frame, std::string text) {
    return Add(frame, RawInputEvent::Text(std::move(text)));
}

InputScript& InputScript::Touch(int frame, int finger, TouchPhase phase, const Vector2& position) {
    return Add(frame, RawInputEvent::Touch(finger, phase, position));
}

InputScript& InputScript::JoystickAxis(int frame, int axis, float value) {
    return Add(frame, RawInputEvent::JoystickAxis(axis, value));
}

InputScript& InputScript::Do(int frame, std::function<void()> action) {
    return Add(frame, RawInputEvent::Call(std::move(action)));
}

void Input::RunScript(const InputScript& script) {
    InputModule* m = InputModule::Instance();
    // Without a current module the script is dropped silently.
    if (!m) return;
    for (const InputScript::Entry& e : script.Entries()) m->State().Schedule(e.frame, e.event);
}

}  // namespace engine
