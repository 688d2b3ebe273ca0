/*
 * Counts a period down by the delta time and calls back when it is spent, and separately
 * recognises repeated steps within one rendered frame by the frame number.
 */
#include "game/core/threads/SlowUpdateProc.h"

#include "engine/core/Time.h"

namespace DunorGame::GlobalComponent {

void SlowUpdateProc::ProceedOnFixedUpdate() {
    // Adding the period to the overshoot keeps the grid; a NaN countdown never calls.
    if (updateCurrentTime_ <= 0) {
        if (slowUpdate_) slowUpdate_();
        // Refilled after the callback, so that DeltaTime() inside it still includes the overshoot
        // and a period set there already applies to this refill.
        updateCurrentTime_ += updateTime_;
    }
    updateCurrentTime_ -= engine::Time::DeltaTime();
}

bool OneFrameFixedUpdate::IsSameFrameCountFrame() {
    int frame = engine::Time::FrameCount();
    if (frame == prevFrame_) {
        ++fixedCounts_;
        return true;
    }
    fixedCounts_ = 1;
    prevFrame_ = frame;
    return false;
}

// Leaves the count alone on a repeat, and shares the remembered frame with
// IsSameFrameCountFrame().
bool OneFrameFixedUpdate::IsSameFrame() {
    int frame = engine::Time::FrameCount();
    if (frame == prevFrame_) return true;
    fixedCounts_ = 1;
    prevFrame_ = frame;
    return false;
}

}  // namespace DunorGame::GlobalComponent
