#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/InputAxes.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

// One thing that happened to the devices, applied at the start of the next frame.
struct RawInputEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        MouseMove,   // position (pixels, y up); delta computed from the previous position
        MouseDelta,  // relative motion only
        Scroll,
        Text,
        Touch,
        JoystickAxis,
        ReleaseAll,  // focus lost: everything held lets go
        Call,        // a scripted action
    };
    Kind kind = Kind::KeyDown;
    int code = 0;  // key code, joystick axis
    Vector2 position;
    Vector2 delta;
    bool hasDelta = false;
    float value = 0;
    int64_t finger = 0;
    TouchPhase phase = TouchPhase::Began;
    bool realTouch = true;
    std::string text;
    std::function<void()> call;

    // The events that scripts and simulated input send.
    static RawInputEvent Key(KeyCode key, bool down);
    static RawInputEvent MouseMove(const Vector2& position);
    static RawInputEvent MouseDelta(const Vector2& delta);
    static RawInputEvent Scroll(const Vector2& delta);
    static RawInputEvent Text(std::string text);
    static RawInputEvent Touch(int finger, TouchPhase phase, const Vector2& position);
    static RawInputEvent JoystickAxis(int axis, float value);
    static RawInputEvent Call(std::function<void()> action);
};

// Everything the Input facade reads, owned by the input module.
class InputState {
  public:
    InputState();

    void Queue(RawInputEvent e) { pending_.push_back(std::move(e)); }
    void Schedule(int frame, RawInputEvent e);
    // Applies due scripted events and everything queued since the last frame.
    void BeginFrame(int frame, float unscaledDeltaTime, double now);
    void ReleaseAll();

    bool Held(KeyCode k) const { return Flag(held_, k); }
    bool Down(KeyCode k) const { return Flag(down_, k); }
    bool Up(KeyCode k) const { return Flag(up_, k); }
    bool AnyHeld() const { return anyHeld_; }
    bool AnyDown() const { return anyDown_; }
    const std::string& Typed() const { return typed_; }
    const Vector2& MousePosition() const { return mousePosition_; }
    const Vector2& MouseDelta() const { return mouseDelta_; }
    const Vector2& Scroll() const { return scroll_; }
    const std::vector<Touch>& Touches() const { return touches_; }
    bool RealTouches() const { return realTouches_; }
    InputAxes& Axes() { return axes_; }
    const InputAxes& Axes() const { return axes_; }

  private:
    struct Track {
        int fingerId = 0;
        int64_t external = 0;
        bool real = false;
        Vector2 position;
        Vector2 frameStart;
        bool began = false;
        bool moved = false;
        bool ended = false;
        bool canceled = false;
        bool endPending = false;  // lifted in the frame it went down: reported next frame
        bool reported = false;    // its end has been seen for a frame
        double lastChange = 0;
        int tapCount = 1;
    };
    static bool Flag(const std::array<uint8_t, kKeyCodeTableSize>& a, KeyCode k) {
        const int i = static_cast<int>(k);
        return i > 0 && i < kKeyCodeTableSize && a[i] != 0;
    }
    void Apply(const RawInputEvent& e, double now);
    void SetKey(int code, bool down);
    void TouchEvent(int64_t external, bool real, TouchPhase phase, const Vector2& position, double now);
    void BuildTouches(double now);

    std::vector<RawInputEvent> pending_;
    std::multimap<int, RawInputEvent> scheduled_;
    std::array<uint8_t, kKeyCodeTableSize> held_{};
    std::array<uint8_t, kKeyCodeTableSize> down_{};
    std::array<uint8_t, kKeyCodeTableSize> up_{};
    bool anyHeld_ = false;
    bool anyDown_ = false;
    std::string typed_;
    Vector2 mousePosition_;
    Vector2 mouseDelta_;
    Vector2 scroll_;
    std::array<float, InputAxes::kJoystickAxes> joystick_{};
    std::vector<Track> tracks_;
    std::vector<Touch> touches_;
    bool realTouches_ = false;
    double lastTapEnd_ = -1e9;
    Vector2 lastTapPosition_;
    int lastTapCount_ = 0;
    InputAxes axes_;
};

}  // namespace engine
