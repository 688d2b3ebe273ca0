/*
 * Carries the shared end step of the performance tests, which sets the flag and then raises the
 * event, and registers their fields.
 */
#include "game/core/quality/PerformanceTest.h"

#include "engine/core/Reflect.h"

namespace DunorGame::GlobalComponent {

void PerformanceTest::CallEndTestingEvent(float result, PerformanceTest* test) {
    // Set before the event, so a handler that reads IsEnd already sees this test as ended.
    IsEnd = true;
    EndTestingEvent.Invoke(result, test);
}

void PerformanceTest::Register(engine::TypeRegistry& r) {
    r.Type<PerformanceTest>("DunorGame.GlobalComponent.PerformanceTest")
        .Base<engine::Behaviour>()
        .Field("IsEnd", &PerformanceTest::IsEnd)
        .Field("IsNotReturnResults", &PerformanceTest::IsNotReturnResults)
        .Field("DetectingTime", &PerformanceTest::DetectingTime)
        .Field("Result", &PerformanceTest::Result);
}

}  // namespace DunorGame::GlobalComponent
