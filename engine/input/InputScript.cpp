#include "engine/input/InputScript.h"

#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputState.h"

namespace engine {

struct InputScript::Entry {
    int frame;
    RawInputEvent event;
};

InputScript::InputScript() = default;
InputScript::~InputScript() = default;
InputScript::InputScript(const InputScript&) = default;
InputScript& InputScript::operator=(const InputScript&) = default;

InputScript& InputScript::Add(int frame, RawInputEvent e) {
    entries_.push_back(Entry{frame, std::move(e)});
    return *this;
}

InputScript& InputScript::KeyDown(int frame, KeyCode key) {
    RawInputEvent e;
    e.kind = RawInputEvent::Kind::KeyDown;
    e.code = static_cast<int>(key);
    return Add(frame, std::move(e));
}

InputScript& InputScript::KeyUp(int frame, KeyCode key) {
    RawInputEvent e;
    e.kind = RawInputEvent::Kind::KeyUp;
    e.code = static_cast<int>(key);
    return Add(frame, std::move(e));
}

InputScript& InputScript::Tap(int frame, KeyCode key, int holdFrames) {
    KeyDown(frame, key);
    return KeyUp(frame + (holdFrames < 1 ? 1 : holdFrames), key);
}

InputScript& InputScript::MouseMove(int frame, const Vector2& position) {
    RawInputEvent e;
    e.kind = RawInputEvent::Kind::MouseMove;
    e.position = position;
    return Add(frame, std::move(e));
}

InputScript& InputScript::MouseDelta(int frame, const Vector2& delta) {
    RawInputEvent e;
    e.kind = RawInputEvent::Kind::MouseDelta;
    e.delta = delta;
    return Add(frame, std::move(e));
}

InputScript& InputScript::MouseDown(int frame, int button) {
    return KeyDown(frame, MouseButtonKey(button));
}
InputScript& InputScript::MouseUp(int frame, int button) {
    return KeyUp(frame, MouseButtonKey(button));
}

InputScript& InputScript::Click(int frame, const Vector2& position, int button, int holdFrames) {
    MouseMove(frame, position);
    MouseDown(frame, button);
    return MouseUp(frame + (holdFrames < 1 ? 1 : holdFrames), button);
}

InputScript& InputScript::Scroll(int frame, const Vector2& delta) {
    RawInputEvent e;
    e.kind = RawInputEvent::Kind::Scroll;
    e.delta = delta;
    return Add(frame, std::move(e));
}

InputScript& InputScript::Text(int frame, std::string text) {
    RawInputEvent e;
    e.kind = RawInputEvent::Kind::Text;
    e.text = std::move(text);
    return Add(frame, std::move(e));
}

InputScript& InputScript::Touch(int frame, int finger, TouchPhase phase, const Vector2& position) {
    RawInputEvent e;
    e.kind = RawInputEvent::Kind::Touch;
    e.finger = finger;
    e.phase = phase;
    e.position = position;
    return Add(frame, std::move(e));
}

InputScript& InputScript::JoystickAxis(int frame, int axis, float value) {
    RawInputEvent e;
    e.kind = RawInputEvent::Kind::JoystickAxis;
    e.code = axis;
    e.value = value;
    return Add(frame, std::move(e));
}

InputScript& InputScript::Do(int frame, std::function<void()> action) {
    RawInputEvent e;
    e.kind = RawInputEvent::Kind::Call;
    e.call = std::move(action);
    return Add(frame, std::move(e));
}

void Input::RunScript(const InputScript& script) {
    InputModule* m = InputModule::Instance();
    if (!m) return;
    for (const InputScript::Entry& e : script.Entries()) m->State().Schedule(e.frame, e.event);
}

}  // namespace engine
