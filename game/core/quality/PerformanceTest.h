#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace DunorGame::GlobalComponent {

// One measurement of the first-run check. Idle until Init; runs; ends once with one report of its
// score to EndTestingEvent.
class PerformanceTest : public engine::Behaviour {
  public:
    // (score, the test that ended).
    using CalcOfResults = engine::Event<float, PerformanceTest*>;

    CalcOfResults EndTestingEvent;
    bool IsEnd = false;
    // The score does not count towards the mean.
    bool IsNotReturnResults = false;
    // Seconds.
    float DetectingTime = 0;
    float Result = 0;

    virtual void Init() = 0;
    virtual float GetResult() { return Result; }
    virtual void EndTesting() = 0;

    // Marks the test ended and reports the score.
    void CallEndTestingEvent(float result, PerformanceTest* test);

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent
