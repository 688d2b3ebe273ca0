/*
 * Loads the scene by creating objects at a steady rate and lowers the result for each creation
 * that fails. Init turns the planned count and time into an interval and a burst size, FixedUpdate
 * fires the bursts, and InstantiateOne creates one object and retires the oldest. The test ends by
 * attempts made, not by objects created.
 */
#include "game/core/quality/InstantiateTest.h"

#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace DunorGame::GlobalComponent {

namespace {

// Repeated float subtraction of the step leaves a residue of a few ulps where the interval is a
// whole number of steps; without slack a burst could slip a whole step late.
constexpr float kTimerSlack = 1e-6f;

}  // namespace

void InstantiateTest::Init() {
    IsEnd = false;
    count_ = 0;
    attempts_ = 0;
    Counter = 1;
    interval_ = DetectingTime / InstantiateObjectsCount;
    timer_ = interval_;
    const float step = engine::Time::FixedDeltaTime();
    // Bursts come at most once per fixed step, so a shorter interval needs several objects each
    // time: 1000 objects in 10 seconds are 0.01 s apart, and with a 0.02 s step Counter becomes 2.
    if (interval_ < step) Counter = step / interval_;
    running_ = true;
}

void InstantiateTest::FixedUpdate() {
    if (!running_ || IsEnd) return;
    // The fraction is dropped, so a Counter of 2.5 creates 2 objects per burst.
    const int burst = static_cast<int>(Counter);
    if (timer_ <= kTimerSlack && burst > 0) {
        for (int i = 0; i < burst; ++i) {
            if (!InstantiateOne()) CatchInstantiate();
            ++attempts_;
        }
        timer_ = interval_;
    }
    // Runs after the reset too, so the step that fires a burst already counts towards the next
    // interval.
    timer_ -= engine::Time::DeltaTime();
    // Checked after a whole burst, so the attempts may pass the target: a target of 5 with bursts
    // of 2 ends at 6.
    if (static_cast<float>(attempts_) >= InstantiateObjectsCount) EndTesting();
}

bool InstantiateTest::InstantiateOne() {
    if (InstantiatePoints.empty() || InstantiateObjects.empty()) return false;
    engine::Transform* point =
        InstantiatePoints[engine::Random::Range(0, static_cast<int>(InstantiatePoints.size()))].Get();
    engine::GameObject* prefab =
        InstantiateObjects[engine::Random::Range(0, static_cast<int>(InstantiateObjects.size()))].Get();
    if (!point || !prefab) return false;
    engine::GameObject* copy = nullptr;
    try {
        copy = engine::Instantiate(prefab, point->Position(), point->Rotation());
    } catch (const std::exception&) {
        return false;
    }
    if (!copy) return false;
    // Named by the count before it goes up, so the first copy is "0".
    copy->SetName(std::to_string(count_));
    ObjectsInScene.emplace_back(copy);
    ++count_;
    // One object is added per call, so dropping one is enough to hold the limit. The entry goes
    // even if its object is already gone.
    if (static_cast<float>(ObjectsInScene.size()) > MaxObjectOnScene) {
        if (engine::GameObject* oldest = ObjectsInScene.front().Get()) engine::Destroy(oldest);
        ObjectsInScene.erase(ObjectsInScene.begin());
    }
    return true;
}

void InstantiateTest::EndTesting() {
    // Cleared before the event, so that a listener that calls Init again leaves the test running.
    running_ = false;
    CallEndTestingEvent(Result, this);
    engine::Log::Info(engine::Format("{0} {1}", GetName(), Result), this);
}

void InstantiateTest::Register(engine::TypeRegistry& r) {
    r.Type<InstantiateTest>("DunorGame.GlobalComponent.InstantiateTest")
        .Base<PerformanceTest>()
        .Field("InstantiateObjects", &InstantiateTest::InstantiateObjects)
        .Field("InstantiatePoints", &InstantiateTest::InstantiatePoints)
        .Field("MaxObjectOnScene", &InstantiateTest::MaxObjectOnScene)
        .Field("InstantiateObjectsCount", &InstantiateTest::InstantiateObjectsCount)
        .Field("Counter", &InstantiateTest::Counter)
        .Method("CatchInstantiate", &InstantiateTest::CatchInstantiate);
}

}  // namespace DunorGame::GlobalComponent
