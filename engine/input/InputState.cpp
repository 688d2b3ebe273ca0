/*
 * Turns raw events into the per-frame state that game code reads: keys, typed text, mouse motion,
 * touches and axes. Events wait in a queue or a schedule until BeginFrame clears last frame's
 * results and applies them in order. Touches are kept as tracks that live across frames, and the
 * public touch list is rebuilt from them. Axes are updated last, since they read the finished key,
 * mouse and joystick values.
 */
#include "engine/input/InputState.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kTapInterval = 0.5;   // seconds between taps that count as one multi-tap
constexpr float kTapDistance = 50.0f;  // pixels
constexpr int64_t kMouseFinger = -1;   // the external id of the mouse standing in for a finger
}  // namespace

RawInputEvent RawInputEvent::Key(KeyCode key, bool down) {
    RawInputEvent e;
    e.kind = down ? Kind::KeyDown : Kind::KeyUp;
    e.code = static_cast<int>(key);
    return e;
}

// hasDelta stays false, so Apply derives the motion from the previous position.
RawInputEvent RawInputEvent::MouseMove(const Vector2& position) {
    RawInputEvent e;
    e.kind = Kind::MouseMove;
    e.position = position;
    return e;
}

RawInputEvent RawInputEvent::MouseDelta(const Vector2& delta) {
    RawInputEvent e;
    e.kind = Kind::MouseDelta;
    e.delta = delta;
    return e;
}

RawInputEvent RawInputEvent::Scroll(const Vector2& delta) {
    RawInputEvent e;
    e.kind = Kind::Scroll;
    e.delta = delta;
    return e;
}

RawInputEvent RawInputEvent::Text(std::string text) {
    RawInputEvent e;
    e.kind = Kind::Text;
    e.text = std::move(text);
    return e;
}

RawInputEvent RawInputEvent::Touch(int finger, TouchPhase phase, const Vector2& position) {
    RawInputEvent e;
    e.kind = Kind::Touch;
    e.finger = finger;
    e.phase = phase;
    e.position = position;
    return e;
}

RawInputEvent RawInputEvent::JoystickAxis(int axis, float value) {
    RawInputEvent e;
    e.kind = Kind::JoystickAxis;
    e.code = axis;
    e.value = value;
    return e;
}

RawInputEvent RawInputEvent::Call(std::function<void()> action) {
    RawInputEvent e;
    e.kind = Kind::Call;
    e.call = std::move(action);
    return e;
}

InputState::InputState() {
    axes_.SetDefinitions(InputAxisDef::Defaults());
}

void InputState::Schedule(int frame, RawInputEvent e) {
    // Entries for the same frame keep the order in which they were scheduled.
    scheduled_.emplace(frame, std::move(e));
}

void InputState::BeginFrame(int frame, float unscaledDeltaTime, double now) {
    down_.fill(0);
    up_.fill(0);
    typed_.clear();
    mouseDelta_ = {};
    scroll_ = {};

    // A finished track goes only after BuildTouches has listed its end once, so readers get a full
    // frame to see it.
    std::erase_if(tracks_, [](const Track& t) { return (t.ended || t.canceled) && t.reported; });
    for (Track& t : tracks_) {
        t.began = false;
        t.moved = false;
        // The base for this frame's deltaPosition, taken before any event moves the finger.
        t.frameStart = t.position;
        // A finger that went down and up in frame 10 shows Began in frame 10 and Ended in frame
        // 11.
        if (t.endPending) {
            t.endPending = false;
            t.ended = true;
        }
    }

    std::vector<RawInputEvent> events;
    // The due events are taken out before any is applied. A scripted action may queue or schedule
    // more while the loop runs; those wait for the next frame and cannot disturb the iteration.
    events.swap(pending_);
    for (auto it = scheduled_.begin(); it != scheduled_.end() && it->first <= frame;) {
        events.push_back(std::move(it->second));
        it = scheduled_.erase(it);
    }
    for (const RawInputEvent& e : events) Apply(e, now);

    BuildTouches(now);
    anyHeld_ = std::any_of(held_.begin(), held_.end(), [](uint8_t v) { return v != 0; });
    anyDown_ = std::any_of(down_.begin(), down_.end(), [](uint8_t v) { return v != 0; });

    InputAxes::Frame f;
    f.held = [this](KeyCode k) { return Held(k); };
    f.down = [this](KeyCode k) { return Down(k); };
    f.up = [this](KeyCode k) { return Up(k); };
    f.mouseDelta = mouseDelta_;
    f.scroll = scroll_;
    f.joystick = joystick_;
    axes_.Update(f, unscaledDeltaTime);
}

// Held keys get a normal "up" for this frame, unfinished touches are canceled, and the joystick
// and axis values are reset.
void InputState::ReleaseAll() {
    for (int i = 0; i < kKeyCodeTableSize; ++i)
        if (held_[i]) {
            held_[i] = 0;
            up_[i] = 1;
        }
    for (Track& t : tracks_)
        if (!t.ended && !t.canceled) t.canceled = true;
    joystick_.fill(0);
    axes_.Reset();
}

void InputState::SetKey(int code, bool down) {
    // Code 0 and codes beyond the table are ignored, matching Flag, which reads them as not set.
    if (code <= 0 || code >= kKeyCodeTableSize) return;
    // Only a change of state counts, so a second press of a held key is not another "down". A
    // press and release within one frame set both flags.
    if (down && !held_[code]) {
        held_[code] = 1;
        down_[code] = 1;
    } else if (!down && held_[code]) {
        held_[code] = 0;
        up_[code] = 1;
    }
}

void InputState::Apply(const RawInputEvent& e, double now) {
    using K = RawInputEvent::Kind;
    switch (e.kind) {
        case K::KeyDown:
        case K::KeyUp: {
            const bool down = e.kind == K::KeyDown;
            SetKey(e.code, down);
            // Until a real touch arrives, the left mouse button acts as a finger at the pointer.
            if (e.code == static_cast<int>(KeyCode::Mouse0) && !realTouches_)
                TouchEvent(kMouseFinger, false, down ? TouchPhase::Began : TouchPhase::Ended, mousePosition_,
                           now);
            break;
        }
        case K::MouseMove:
            // Must run before the position is overwritten. Without a delta, a move from (10, 10)
            // to (30, 15) adds (20, 5), and several moves in one frame add up.
            mouseDelta_ += e.hasDelta ? e.delta : e.position - mousePosition_;
            mousePosition_ = e.position;
            if (!realTouches_ && Held(KeyCode::Mouse0))
                TouchEvent(kMouseFinger, false, TouchPhase::Moved, mousePosition_, now);
            break;
        case K::MouseDelta:
            mouseDelta_ += e.delta;
            break;
        case K::Scroll:
            scroll_ += e.delta;
            break;
        case K::Text:
            typed_ += e.text;
            break;
        case K::Touch:
            TouchEvent(e.finger, e.realTouch, e.phase, e.position, now);
            break;
        case K::JoystickAxis:
            if (e.code >= 0 && e.code < InputAxes::kJoystickAxes)
                joystick_[e.code] = std::clamp(e.value, -1.0f, 1.0f);
            break;
        case K::ReleaseAll:
            ReleaseAll();
            break;
        case K::Call:
            if (e.call) e.call();
            break;
    }
}

// Finds the live track of a finger, then starts, moves or ends it. Moves and ends for a finger
// without a live track are ignored.
void InputState::TouchEvent(int64_t external, bool real, TouchPhase phase, const Vector2& position,
                            double now) {
    // The first real touch switches the mouse finger off for good and discards its tracks, so one
    // gesture is not listed twice.
    if (real && !realTouches_) {
        realTouches_ = true;
        std::erase_if(tracks_, [](const Track& t) { return !t.real; });
    }
    if (!real && realTouches_) return;
    // Finished tracks are skipped, so a finger that lifts and lands again in the same frame gets a
    // new track.
    auto it = std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) {
        return t.external == external && !t.ended && !t.canceled && !t.endPending;
    });
    if (phase == TouchPhase::Began && it == tracks_.end()) {
        Track t;
        t.external = external;
        t.real = real;
        t.position = t.frameStart = position;
        t.began = true;
        t.lastChange = now;
        // The smallest id no listed finger uses, as phones number them.
        for (int id = 0;; ++id)
            if (std::none_of(tracks_.begin(), tracks_.end(),
                             [&](const Track& o) { return o.fingerId == id; })) {
                t.fingerId = id;
                break;
            }
        // Time runs from the end of the previous tap. After a first tap ending at 2.0 s, a press
        // nearby at 2.3 s has tapCount 2, but one at 2.6 s starts again at 1.
        const bool quick = now - lastTapEnd_ <= kTapInterval &&
                           Vector2::Distance(position, lastTapPosition_) <= kTapDistance;
        t.tapCount = quick ? lastTapCount_ + 1 : 1;
        tracks_.push_back(t);
        return;
    }
    if (it == tracks_.end()) return;
    // An end event can carry a new position too, so this comes before the phase is handled.
    if (!(it->position == position)) {
        it->position = position;
        it->moved = true;
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        // Ending the track now would hide the press or the release, as a touch shows one phase per
        // frame.
        if (it->began)
            it->endPending = true;
        else if (phase == TouchPhase::Ended)
            it->ended = true;
        else
            it->canceled = true;
        lastTapEnd_ = now;
        lastTapPosition_ = position;
        lastTapCount_ = it->tapCount;
    }
}

// Lists one Touch per track, with a single phase chosen by priority: Began, Canceled, Ended,
// Moved, then Stationary.
void InputState::BuildTouches(double now) {
    touches_.clear();
    for (Track& t : tracks_) {
        Touch out;
        out.fingerId = t.fingerId;
        out.position = out.rawPosition = t.position;
        out.tapCount = t.tapCount;
        if (t.began) {
            out.phase = TouchPhase::Began;
        } else {
            out.deltaPosition = t.position - t.frameStart;
            out.phase = t.canceled ? TouchPhase::Canceled
                        : t.ended  ? TouchPhase::Ended
                        : t.moved  ? TouchPhase::Moved
                                   : TouchPhase::Stationary;
            out.deltaTime = static_cast<float>(now - t.lastChange);
            // Resting frames leave the time alone, so a move after a pause reports the whole time
            // since the last change.
            if (out.phase != TouchPhase::Stationary) t.lastChange = now;
        }
        // Lets the next BeginFrame remove the track.
        if (t.ended || t.canceled) t.reported = true;
        touches_.push_back(out);
    }
}

}  // namespace engine
