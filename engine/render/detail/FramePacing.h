#pragma once

// Keeps the windowed loop in step with the display: a bounded number of frames waiting in the
// driver, and no more frames than the display shows when a swap that should wait returns early.

#include <chrono>
#include <deque>
#include <functional>

namespace engine::render_detail {

// Frames handed to the driver and not yet finished, each marked by a fence. Software drivers
// accept frames far faster than they rasterise them; without a bound the queue (and the
// process's memory) grows until frames stall for seconds.
class FrameQueue {
  public:
    static constexpr size_t kMaxQueued = 2;

    struct Api {
        std::function<void*()> fence;     // null when the driver has none
        std::function<void(void*)> wait;  // blocks until the fence is passed
        std::function<void(void*)> release;
        std::function<void()> finish;  // the fallback without fences
    };
    explicit FrameQueue(Api api) : api_(std::move(api)) {}
    ~FrameQueue() { Clear(); }
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    // After each swap.
    void FrameSubmitted();
    // Frames still queued after the last swap (a fence-less driver keeps none).
    size_t Queued() const { return fences_.size(); }
    // Forgets the fences, e.g. before their context goes.
    void Clear();

  private:
    Api api_;
    std::deque<void*> fences_;
};

// Sleeps the rest of a display refresh when a swap returned before one passed (vsync off, or
// ignored by virtual displays and some drivers); a swap that waited for the display needs none.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kUnknownRefreshRate = 60;
    // A swap this much shorter than a refresh did not wait for one; honoured vsync jitters less.
    static constexpr double kEarlyFraction = 0.95;

    // `now` is when the swap returned; gives the time to present at (now for no wait). A frame
    // that was late starts the cadence again, so there is no burst to catch up.
    Clock::time_point AfterSwap(Clock::time_point now, bool capped, int refreshHz);

  private:
    Clock::time_point last_{};
    bool started_ = false;
};

}  // namespace engine::render_detail
