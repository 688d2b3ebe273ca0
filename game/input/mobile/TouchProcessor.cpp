/*
 * Turns the engine's touch list into a fixed set of slots that keep their state from one scan to
 * the next. ScanInput looks up each slot's finger in the device list and moves the slot's status
 * on, and readers then take position, delta and status from the slots. It is meant to run once per
 * frame, because hold time is summed from the frame's delta time.
 */
#include "game/input/mobile/TouchProcessor.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace DunorGame::InputSystem {

// A negative count yields no slots; cast straight to size_t it would ask for an enormous vector.
TouchProcessor::TouchProcessor(int count) : touches(static_cast<size_t>(count < 0 ? 0 : count)) {
    for (size_t i = 0; i < touches.size(); ++i) touches[i].FingerId = static_cast<int>(i);
}

int TouchProcessor::GetActiveTouchCount() const {
    int n = 0;
    for (const SimTouch& t : touches) n += t.Status != TouchStatus::Invalid;
    return n;
}

void TouchProcessor::ScanInput() {
    const std::vector<engine::Touch>& device = engine::Input::Touches();
    for (SimTouch& t : touches) {
        const engine::Touch* found = nullptr;
        for (const engine::Touch& d : device)
            if (d.fingerId == t.FingerId) found = &d;
        if (!found) {
            // A finger that vanishes without an Ended phase still passes through End for one scan,
            // so readers get to see the release.
            if (t.Status == TouchStatus::End)
                t.Status = TouchStatus::Invalid;
            else if (t.Status != TouchStatus::Invalid)
                t.Status = TouchStatus::End;
            continue;
        }
        // Measured from lastPosition, which advances on a press or a counted move, so slow drift
        // adds up: with a threshold of 0.5, two steps of 0.3 read 0.3 (Stationary), then 0.6
        // (Moving).
        t.DeltaPosition = found->position - t.lastPosition;
        t.DeltaTime = found->deltaTime;
        t.Position = found->position;
        t.TapCount = found->tapCount;
        switch (found->phase) {
            case engine::TouchPhase::Began:
                t.StartPosition = found->position;
                t.DeltaPosition = {};
                t.lastPosition = found->position;
                t.PressTime = 0;
                t.Status = TouchStatus::Start;
                break;
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary:
                if (t.DeltaPosition.Magnitude() > t.MoveThreshold) {
                    t.Status = TouchStatus::Moving;
                    t.lastPosition = found->position;
                } else {
                    t.Status = TouchStatus::Stationary;
                }
                t.PressTime += engine::Time::DeltaTime();
                break;
            case engine::TouchPhase::Ended:
                t.Status = TouchStatus::End;
                break;
            case engine::TouchPhase::Canceled:
                t.Status = TouchStatus::Invalid;
                break;
        }
    }
}

}  // namespace DunorGame::InputSystem
