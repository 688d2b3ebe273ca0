#pragma once

#include "game/core/quality/PerformanceTest.h"

namespace DunorGame::GlobalComponent {

// Counts frames for DetectingTime seconds; MaxFps frames a second score 100 (the score is not capped).
class FpsTest : public PerformanceTest {
  public:
    float MaxFps = 58;

    void Init() override;
    void EndTesting() override;
    // One frame-rate sample of the current frame.
    void ChangeFps();

    void Update() override;

    // Read by tests and the debug view.
    float FpsCounter() const { return fpsCounter_; }
    float AbsFps() const { return absFps_; }

    static void Register(engine::TypeRegistry& registry);

  private:
    float timer_ = 0;
    float sumFps_ = 0;
    float fpsCounter_ = 0;
    float fps_ = 0;
    float absFps_ = 0;
    bool isInit_ = false;
};

}  // namespace DunorGame::GlobalComponent
