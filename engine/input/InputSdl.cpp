// The only file of the input module that sees SDL: event translation and the cursor.
#include <SDL.h>

#include "engine/input/InputModule.h"
#include "engine/input/InputState.h"

namespace engine {

namespace {

// Printable keys keep their ASCII number, named keys go through the table and function keys are
// offset from the first of their range. Whatever is left becomes None, which HandleSdlEvent drops.
KeyCode FromSdl(SDL_Keycode k) {
    if (k >= 32 && k < 127) {
        // Letters are folded to lower case, so 'A' (65) becomes 'a' (97) and both give the same
        // key.
        if (k >= 'A' && k <= 'Z') k += 'a' - 'A';
        return static_cast<KeyCode>(k);
    }
    switch (k) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_CLEAR:
            return KeyCode::Clear;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_PAUSE:
            return KeyCode::Pause;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_1:
            return KeyCode::Keypad1;
        case SDLK_KP_2:
            return KeyCode::Keypad2;
        case SDLK_KP_3:
            return KeyCode::Keypad3;
        case SDLK_KP_4:
            return KeyCode::Keypad4;
        case SDLK_KP_5:
            return KeyCode::Keypad5;
        case SDLK_KP_6:
            return KeyCode::Keypad6;
        case SDLK_KP_7:
            return KeyCode::Keypad7;
        case SDLK_KP_8:
            return KeyCode::Keypad8;
        case SDLK_KP_9:
            return KeyCode::Keypad9;
        case SDLK_KP_PERIOD:
            return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE:
            return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY:
            return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_KP_EQUALS:
            return KeyCode::KeypadEquals;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_NUMLOCKCLEAR:
            return KeyCode::Numlock;
        case SDLK_CAPSLOCK:
            return KeyCode::CapsLock;
        case SDLK_SCROLLLOCK:
            return KeyCode::ScrollLock;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_LGUI:
            return KeyCode::LeftWindows;
        case SDLK_RGUI:
            return KeyCode::RightWindows;
        case SDLK_MODE:
            return KeyCode::AltGr;
        case SDLK_HELP:
            return KeyCode::Help;
        case SDLK_PRINTSCREEN:
            return KeyCode::Print;
        case SDLK_SYSREQ:
            return KeyCode::SysReq;
        case SDLK_MENU:
            return KeyCode::Menu;
        default:
            break;
    }
    // SDL numbers F1 to F12 consecutively, so F5 is F1 + 4. This relies on KeyCode being
    // consecutive as well.
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    // A separate range, because SDL's code for F13 does not follow the one for F12.
    if (k >= SDLK_F13 && k <= SDLK_F15)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F13) + (k - SDLK_F13));
    return KeyCode::None;
}

// SDL counts the middle button before the right one, while the engine has right as 1 and middle as
// 2. Other buttons give -1, and the caller ignores them.
int MouseButtonIndex(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

// Window points to drawable pixels with y from the bottom.
struct PixelSpace {
    float sx = 1, sy = 1;
    float width = 0;
    float height = 0;
    // Set only when a window with a usable size was found. Finger events depend on it, as they are
    // scaled by width and height.
    bool valid = false;
};

// Uses the event's window, or the current GL window when the event names none or its window is
// gone. A window of 800x600 points with a drawable of 1600x1200 pixels gives a scale of 2 on both
// axes.
PixelSpace SpaceOf(Uint32 windowId) {
    PixelSpace p;
    SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!w) w = SDL_GL_GetCurrentWindow();
    if (!w) return p;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    // Leaves before the divisions below when the window has no area.
    if (ww <= 0 || wh <= 0) return p;
    // Without a drawable size, points count as pixels and the scale becomes 1.
    if (dw <= 0 || dh <= 0) dw = ww, dh = wh;
    p.sx = static_cast<float>(dw) / ww;
    p.sy = static_cast<float>(dh) / wh;
    p.width = static_cast<float>(dw);
    p.height = static_cast<float>(dh);
    p.valid = true;
    return p;
}

// SDL lists both sticks before the triggers, whereas the axis definitions put each trigger after
// its stick. SDL's right x (2) therefore becomes 3 and its left trigger (4) becomes 2.
int JoystickAxisIndex(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return 0;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return 1;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return 2;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return 3;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return 4;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return 5;
        default:
            return -1;
    }
}

}  // namespace

bool DeviceHasTouchScreen() {
    // The result is false until SDL video is initialised, so the input method picked by the
    // InputModule constructor depends on video being up by then.
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetNumTouchDevices() > 0;
}

// Fills one RawInputEvent and queues it at the end; nothing changes in the input state until the
// next BeginFrame. Cases that return early queue nothing.
void InputModule::HandleSdlEvent(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    using K = RawInputEvent::Kind;
    RawInputEvent r;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Key repeat is not a new press. After focus loss has released everything, a repeat
            // from a key still held down would otherwise press it again.
            if (e.key.repeat) return;
            const KeyCode k = FromSdl(e.key.keysym.sym);
            if (k == KeyCode::None) return;
            r.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
            r.code = static_cast<int>(k);
            break;
        }
        case SDL_TEXTINPUT:
            r.kind = K::Text;
            // The text is copied into the event's own string, since it is read only when the next
            // frame begins.
            r.text = e.text.text;
            break;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // the touch events say it better
            const PixelSpace p = SpaceOf(e.motion.windowID);
            r.kind = K::MouseMove;
            // SDL measures y from the top and the engine from the bottom. With a drawable height
            // of 1200 and a scale of 2, y = 100 becomes 1200 - 200 = 1000.
            r.position = {e.motion.x * p.sx, p.height - e.motion.y * p.sy};
            // A difference has no origin, so y is only negated and the height plays no part.
            r.delta = {e.motion.xrel * p.sx, -e.motion.yrel * p.sy};
            // Makes Apply use SDL's relative motion instead of the change in position, so movement
            // still counts in relative mode when the pointer itself cannot go further.
            r.hasDelta = true;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            const int b = MouseButtonIndex(e.button.button);
            if (b < 0) return;
            // Position first, so that a press lands where the pointer is.
            const PixelSpace p = SpaceOf(e.button.windowID);
            RawInputEvent move;
            move.kind = K::MouseMove;
            move.position = {e.button.x * p.sx, p.height - e.button.y * p.sy};
            // With hasDelta set and the delta left at zero, the pointer is placed without adding
            // mouse motion.
            move.hasDelta = true;
            State().Queue(move);
            r.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::KeyDown : K::KeyUp;
            r.code = static_cast<int>(MouseButtonKey(b));
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // SDL flags wheels whose direction is reversed by the system; multiplying by -1
            // restores the usual sign.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            r.kind = K::Scroll;
            // The precise values keep the fractions of a step that smooth-scrolling devices send.
            r.delta = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const PixelSpace p = SpaceOf(e.tfinger.windowID);
            if (!p.valid) return;
            r.kind = K::Touch;
            r.finger = static_cast<int64_t>(e.tfinger.fingerId);
            r.phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                      : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                               : TouchPhase::Moved;
            // Finger coordinates are normalised to the window.
            r.position = {e.tfinger.x * p.width, p.height - e.tfinger.y * p.height};
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // SDL sends axis and button events only for controllers that have been opened. For
            // this event `which` is a device index, as the open call expects.
            SDL_GameControllerOpen(e.cdevice.which);
            return;
        case SDL_CONTROLLERAXISMOTION: {
            const int axis = JoystickAxisIndex(e.caxis.axis);
            if (axis < 0) return;
            r.kind = K::JoystickAxis;
            r.code = axis;
            // SDL's range is -32768 to 32767, so the lowest value comes out just below -1; Apply
            // clamps it.
            r.value = e.caxis.value / 32767.0f;
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Only buttons 0 to 19 are passed on to JoystickButtonKey.
            if (e.cbutton.button > 19) return;
            r.kind = e.type == SDL_CONTROLLERBUTTONDOWN ? K::KeyDown : K::KeyUp;
            r.code = static_cast<int>(JoystickButtonKey(e.cbutton.button));
            break;
        case SDL_WINDOWEVENT:
            // Once focus is gone, key releases go to another window, so keys held now would
            // otherwise stay held. Other window events are ignored.
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
            r.kind = K::ReleaseAll;
            break;
        default:
            return;
    }
    State().Queue(std::move(r));
}

// Does nothing before a window is current. The fields keep their values, so a later call can still
// push them.
void InputModule::ApplyCursor() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    if (!w) return;
    // Locked uses relative mode, which reports motion without a moving pointer, while Confined
    // only keeps the pointer inside the window. Both calls are made each time so that leaving a
    // mode switches it off.
    SDL_SetRelativeMouseMode(lockState == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(w, lockState == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    // A locked cursor is hidden whatever cursorVisible says.
    SDL_ShowCursor(cursorVisible && lockState != CursorLockMode::Locked ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace engine
