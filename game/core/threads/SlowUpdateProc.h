#pragma once

#include <functional>

namespace DunorGame::GlobalComponent {

// Periodic work advanced by its owner on each physics step (or frame): calls on the first advance, then
// whenever the countdown runs out, keeping a fixed grid of due moments.
class SlowUpdateProc {
  public:
    using SlowUpdateDelegate = std::function<void()>;

    SlowUpdateProc(SlowUpdateDelegate slowUpdate, float updateTime)
        : slowUpdate_(std::move(slowUpdate)), updateTime_(updateTime) {}

    // Advances by the current delta time: the step inside physics callbacks, the frame time in frame
    // callbacks.
    void ProceedOnFixedUpdate();
    // Inside the callback: the time since the previous call fell due (the period at the first call).
    float DeltaTime() const { return updateTime_ - updateCurrentTime_; }
    float UpdateTime() const { return updateTime_; }
    void SetUpdateTime(float t) { updateTime_ = t; }

  private:
    SlowUpdateDelegate slowUpdate_;
    float updateTime_;
    float updateCurrentTime_ = 0;
};

// Tells a physics-step callback whether another step already ran within the current rendered frame.
class OneFrameFixedUpdate {
  public:
    int FixedCounts() const { return fixedCounts_; }
    bool IsSameFrameCountFrame();
    bool IsSameFrame();

  private:
    int prevFrame_ = 0;
    int fixedCounts_ = 1;
};

}  // namespace DunorGame::GlobalComponent
