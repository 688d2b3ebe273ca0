/*
 * Limits the frames waiting in the driver by blocking on fences, and works out when a capped frame
 * may be presented, leaving the sleep itself to the caller.
 */
#include "engine/render/detail/FramePacing.h"

namespace engine::render_detail {

void FrameQueue::FrameSubmitted() {
    void* fence = api_.fence ? api_.fence() : nullptr;
    if (!fence) {
        Clear();
        if (api_.finish) api_.finish();
        return;
    }
    fences_.push_back(fence);
    // A third fence makes this block on the oldest one, so the game loop slows to the driver's
    // speed.
    while (fences_.size() > kMaxQueued) {
        void* oldest = fences_.front();
        fences_.pop_front();
        api_.wait(oldest);
        api_.release(oldest);
    }
}

void FrameQueue::Clear() {
    for (void* f : fences_) api_.release(f);
    fences_.clear();
}

FramePacer::Clock::time_point FramePacer::AfterSwap(Clock::time_point now, bool capped, int refreshHz) {
    if (!capped) {
        started_ = false;
        return now;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / (refreshHz > 0 ? refreshHz : kUnknownRefreshRate)));
    Clock::time_point present = now;
    // At 60 Hz a swap 10 ms after last_ is moved to last_ + 16.7 ms; one after 16 ms passes
    // unchanged.
    if (started_ && now - last_ < std::chrono::duration_cast<Clock::duration>(period * kEarlyFraction))
        present = last_ + period;
    last_ = present;
    started_ = true;
    return present;
}

}  // namespace engine::render_detail
