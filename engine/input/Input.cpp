/*
 * Answers input queries from the InputState of the installed input module and puts simulated
 * events into that state's queue. The module is looked up anew on each call through S(), so a
 * missing one gives false, zero or an empty result instead of a crash. Key names and mouse button
 * numbers are first turned into a KeyCode and then take the same path as keys. Named axes and
 * buttons are passed on to the state's InputAxes.
 */
#include "engine/input/Input.h"

#include "engine/core/Exceptions.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"

namespace engine {

namespace {

InputState* S() {
    InputModule* m = InputModule::Instance();
    return m ? &m->State() : nullptr;
}

// These stand in when no module is installed. They live at namespace scope because the getters
// return references, which must outlast the call.
const std::string kEmpty;
const std::vector<Touch> kNoTouches;
const std::vector<InputAxisDef> kNoAxes;

// The lookup's result flag is ignored; k starts as None so that it has a defined value when the
// name is not found.
KeyCode ByName(std::string_view name) {
    KeyCode k = KeyCode::None;
    KeyCodeFromName(name, k);
    return k;
}

// Guards MouseButtonKey against numbers outside 0 to 6: button 7 or -1 reads as released, and
// simulating it does nothing.
bool ValidButton(int b) {
    return b >= 0 && b <= 6;
}

// Without a module the event is dropped, not kept for a later one.
void Queue(RawInputEvent e) {
    if (InputState* s = S()) s->Queue(std::move(e));
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    return S() && S()->Held(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return S() && S()->Down(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return S() && S()->Up(key);
}
bool Input::GetKey(std::string_view name) {
    return GetKey(ByName(name));
}
bool Input::GetKeyDown(std::string_view name) {
    return GetKeyDown(ByName(name));
}
bool Input::GetKeyUp(std::string_view name) {
    return GetKeyUp(ByName(name));
}
bool Input::AnyKey() {
    return S() && S()->AnyHeld();
}
bool Input::AnyKeyDown() {
    return S() && S()->AnyDown();
}
const std::string& Input::InputString() {
    return S() ? S()->Typed() : kEmpty;
}

bool Input::GetMouseButton(int button) {
    return ValidButton(button) && GetKey(MouseButtonKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && GetKeyDown(MouseButtonKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && GetKeyUp(MouseButtonKey(button));
}
Vector2 Input::MousePosition() {
    return S() ? S()->MousePosition() : Vector2{};
}
Vector2 Input::MouseDelta() {
    return S() ? S()->MouseDelta() : Vector2{};
}
Vector2 Input::MouseScrollDelta() {
    return S() ? S()->Scroll() : Vector2{};
}

int Input::TouchCount() {
    return S() ? static_cast<int>(S()->Touches().size()) : 0;
}
// With no module the list is empty, so index 0 throws as well. The touch is returned by value and
// stays valid after the frame's list changes.
Touch Input::GetTouch(int index) {
    const std::vector<Touch>& t = Touches();
    if (index < 0 || index >= static_cast<int>(t.size())) throw IndexOutOfRangeException();
    return t[index];
}
const std::vector<Touch>& Input::Touches() {
    return S() ? S()->Touches() : kNoTouches;
}
bool Input::TouchSupported() {
    return S() && S()->RealTouches();
}

float Input::GetAxis(std::string_view name) {
    return S() ? S()->Axes().Get(name) : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
    return S() ? S()->Axes().GetRaw(name) : 0.0f;
}
// The lambda decides which question is asked of the bound keys: held here, the press and release
// edges in the two functions below.
bool Input::GetButton(std::string_view name) {
    InputState* s = S();
    return s && s->Axes().Button(name, [s](KeyCode k) { return s->Held(k); });
}
bool Input::GetButtonDown(std::string_view name) {
    InputState* s = S();
    return s && s->Axes().Button(name, [s](KeyCode k) { return s->Down(k); });
}
// True when one bound key goes up, even if another is still held: with "Fire" on mouse 0 and left
// ctrl, releasing ctrl reports true while the mouse button stays down.
bool Input::GetButtonUp(std::string_view name) {
    InputState* s = S();
    return s && s->Axes().Button(name, [s](KeyCode k) { return s->Up(k); });
}
bool Input::HasAxis(std::string_view name) {
    return S() && S()->Axes().Has(name);
}
// The list is lost if no module is installed yet, so install the module first.
void Input::SetAxes(std::vector<InputAxisDef> axes) {
    if (InputState* s = S()) s->Axes().SetDefinitions(std::move(axes));
}
const std::vector<InputAxisDef>& Input::Axes() {
    return S() ? S()->Axes().Definitions() : kNoAxes;
}
void Input::ResetInputAxes() {
    if (InputState* s = S()) s->ReleaseAll();
}

void Input::SimulateKeyDown(KeyCode key) {
    Queue(RawInputEvent::Key(key, true));
}
void Input::SimulateKeyUp(KeyCode key) {
    Queue(RawInputEvent::Key(key, false));
}
void Input::SimulateMouseMove(const Vector2& position) {
    Queue(RawInputEvent::MouseMove(position));
}
void Input::SimulateMouseDelta(const Vector2& delta) {
    Queue(RawInputEvent::MouseDelta(delta));
}
// Mouse buttons travel as key events, so a simulated press is seen by GetKey and GetMouseButton
// alike.
void Input::SimulateMouseButton(int button, bool down) {
    if (ValidButton(button)) Queue(RawInputEvent::Key(MouseButtonKey(button), down));
}
void Input::SimulateScroll(const Vector2& delta) {
    Queue(RawInputEvent::Scroll(delta));
}
void Input::SimulateText(std::string text) {
    Queue(RawInputEvent::Text(std::move(text)));
}
void Input::SimulateTouch(int finger, TouchPhase phase, const Vector2& position) {
    Queue(RawInputEvent::Touch(finger, phase, position));
}
void Input::SimulateJoystickAxis(int axis, float value) {
    Queue(RawInputEvent::JoystickAxis(axis, value));
}

}  // namespace engine
