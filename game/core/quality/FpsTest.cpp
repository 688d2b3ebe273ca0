/*
 * Scores the device by its frame count over a timed window: Init arms the timer, and Update runs
 * it down and then reports through EndTesting.
 */
#include "game/core/quality/FpsTest.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace DunorGame::GlobalComponent {

void FpsTest::Init() {
    isInit_ = true;
    timer_ = DetectingTime;
}

void FpsTest::Update() {
    if (!isInit_) return;
    timer_ -= engine::Time::DeltaTime();
    if (timer_ <= 0) {
        // Disarmed before reporting, so that a listener may call Init again.
        isInit_ = false;
        // Frames over time replace the running mean: 290 frames in 10 seconds give 29, which
        // scores 50 against a MaxFps of 58.
        absFps_ = fpsCounter_ / DetectingTime;
        EndTesting();
    }
    // The ending frame samples too; the running mean no longer matters then.
    ChangeFps();
}

void FpsTest::ChangeFps() {
    fps_ = 1.0f / engine::Time::DeltaTime();
    fpsCounter_ += 1;
    sumFps_ += fps_;
    absFps_ = sumFps_ / fpsCounter_;
}

void FpsTest::EndTesting() {
    Result = absFps_ * 100.0f / MaxFps;
    CallEndTestingEvent(Result, this);
}

void FpsTest::Register(engine::TypeRegistry& r) {
    r.Type<FpsTest>("DunorGame.GlobalComponent.FpsTest")
        .Base<PerformanceTest>()
        .Field("MaxFps", &FpsTest::MaxFps)
        .Method("ChangeFps", &FpsTest::ChangeFps);
}

}  // namespace DunorGame::GlobalComponent
