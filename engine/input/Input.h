#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/InputAxisDef.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class InputScript;

// The state of keys, mouse, touches and named axes for the current frame.
//
// Sampling: the input module applies every event that arrived since the previous frame once, at
// the start of the frame (before the fixed steps). "Down" and "up" then hold for that whole frame:
// every fixed step of the frame and every Update see the same edge, and the next frame clears it.
// A frame without a fixed step therefore gives physics readers no chance to see it; one with two
// steps shows it to both.
//
// With no input module installed everything reads as released and zero.
class Input {
  public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // By binding name ("space", "left shift"); an unknown name reads false.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool AnyKey();
    static bool AnyKeyDown();
    // Characters typed this frame.
    static const std::string& InputString();

    // 0 left, 1 right, 2 middle (up to 6).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels, y from the bottom of the window.
    static Vector2 MousePosition();
    // Movement of the mouse this frame in pixels (y up), also while the cursor is locked.
    static Vector2 MouseDelta();
    // Wheel notches this frame; y positive away from the user.
    static Vector2 MouseScrollDelta();
    static bool MousePresent() { return true; }

    // Real touches when the device sends them; otherwise the left mouse button stands in for one
    // finger (fingerId 0, index 0) from the frame it goes down to the frame it goes up.
    static int TouchCount();
    // Throws IndexOutOfRangeException outside 0..TouchCount()-1.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();
    // True once real touch events have arrived (the mouse then no longer stands in for a finger).
    static bool TouchSupported();
    static bool MultiTouchEnabled() { return true; }

    // Named axes and buttons of the project settings. An unknown name reads 0 or false and never
    // throws. GetAxis is smoothed by each definition's sensitivity and gravity (units per real second,
    // so a paused game still lets go of its axes); GetAxisRaw is -1, 0 or 1 for keys and the plain
    // value for the mouse and joysticks.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static bool HasAxis(std::string_view name);
    // Replaces the definitions (the app hands over the project settings' list).
    static void SetAxes(std::vector<InputAxisDef> axes);
    static const std::vector<InputAxisDef>& Axes();
    // Releases every key and button and zeroes the smoothed axes.
    static void ResetInputAxes();

    // Scripted input for tests and the headless runner: each call takes effect at the start of the
    // next frame, in call order.
    static void SimulateKeyDown(KeyCode key);
    static void SimulateKeyUp(KeyCode key);
    static void SimulateMouseMove(const Vector2& position);
    // Relative motion without moving the pointer, as a locked cursor reports it.
    static void SimulateMouseDelta(const Vector2& delta);
    static void SimulateMouseButton(int button, bool down);
    static void SimulateScroll(const Vector2& delta);
    static void SimulateText(std::string text);
    // A finger event of the touch screen; fingers are told apart by `finger`.
    static void SimulateTouch(int finger, TouchPhase phase, const Vector2& position);
    // A joystick axis value (-1..1) as a gamepad would report it.
    static void SimulateJoystickAxis(int axis, float value);
    // Events at given frames (Time::FrameCount values); see InputScript.
    static void RunScript(const InputScript& script);
};

}  // namespace engine
