/*
 * Tests how frame times become fixed steps, and how events treat handlers that leave or whose
 * owner is destroyed. The clock table drives a bare clock and balances game time against fixed
 * time in whole microseconds. The runtime tests repeat those rules through ticks and behaviour
 * callbacks, and the event tests use small listener components that count their calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

// One run of a fresh clock: frame lengths in seconds go in, and the steps for each frame plus the
// final remainder come out.
struct ClockCase {
    const char* name;
    std::vector<double> frames;
    float scale;
    std::vector<int> steps;  // per frame
    double leftover;          // seconds left in the accumulator at the end
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class ClockTable : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTable, StepsPerFrameAndLeftover) {
    const ClockCase& c = GetParam();
    Clock clock;
    clock.SetTimeScale(c.scale);
    std::vector<int> steps;
    int64_t gameMicros = 0, fixedMicros = 0;
    for (double dt : c.frames) {
        const FramePlan plan = clock.Advance(dt);
        steps.push_back(plan.fixedSteps);
        gameMicros += plan.deltaMicros;
        // Dropped time is added to the steps that ran, so the two sums differ only by what still
        // waits in the accumulator.
        fixedMicros += plan.fixedSteps * Clock::kFixedStepMicros + plan.droppedMicros;
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_NEAR(clock.AccumulatorMicros() / 1e6, c.leftover, 1e-6);
    // Fixed time skips what capped frames drop, so game time runs ahead of it by the accumulator only.
    EXPECT_EQ(gameMicros - fixedMicros, clock.AccumulatorMicros());
    // At least a whole step left over would mean a step was neither run nor dropped.
    EXPECT_LT(gameMicros - fixedMicros, Clock::kFixedStepMicros);
}

// A 5 s frame is cut to 0.25 s, which is 12 steps and 0.01 s left. At triple speed 0.25 s becomes
// 0.75 s, or 37 whole steps: 12 run, 25 are dropped and 0.01 s stays. In the row of ten hitches,
// every second frame reaches 0.26 s and drops one step, ending at 0.
INSTANTIATE_TEST_SUITE_P(
    Frames, ClockTable,
    ::testing::Values(ClockCase{"OneStep", {0.02}, 1, {1}, 0}, ClockCase{"TwoAndAHalf", {0.05}, 1, {2}, 0.01},
                      ClockCase{"PartialThenWhole", {0.01, 0.01}, 1, {0, 1}, 0},
                      ClockCase{"Paused", {0.02, 0.5, 0.1}, 0, {0, 0, 0}, 0},
                      ClockCase{"DoubleSpeed", {0.02}, 2, {2}, 0},
                      ClockCase{"HalfSpeed", {0.02, 0.02, 0.02}, 0.5f, {0, 1, 0}, 0.01},
                      ClockCase{"HitchIsClampedAndCapped", {5.0}, 1, {12}, 0.01},
                      ClockCase{"TenHitches", std::vector<double>(10, 0.25), 1, std::vector<int>(10, 12), 0},
                      ClockCase{"HitchAtTripleSpeed", {0.25}, 3, {12}, 0.01},
                      ClockCase{"NegativeAndNaNCountAsNothing", {-1.0, std::numeric_limits<double>::quiet_NaN()}, 1, {0, 0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Clock, ThousandExactFramesGiveExactlyThousandSteps) {
    Clock clock;
    int total = 0;
    for (int i = 0; i < 1000; ++i) total += clock.Advance(0.02).fixedSteps;
    EXPECT_EQ(total, 1000);
    EXPECT_EQ(clock.AccumulatorMicros(), 0);
    int sixty = 0;
    // Ten seconds in all, so 500 steps. Cutting each frame to 16666 microseconds would lose 400
    // over the run and yield only 499.
    for (int i = 0; i < 600; ++i) sixty += clock.Advance(1.0 / 60.0).fixedSteps;
    EXPECT_EQ(sixty, 500);
}

// Records the delta time seen in each callback, so the vector sizes also count the calls.
class TimeProbe : public Behaviour {
public:
    std::vector<float> fixedDt, updateDt;
    void FixedUpdate() override { fixedDt.push_back(Time::DeltaTime()); }
    void Update() override { updateDt.push_back(Time::DeltaTime()); }
};

class TimeTest : public testing_support::RuntimeTest {};

TEST_F(TimeTest, FrameTimeReadsAsTheStepInsidePhysicsCallbacksAndZeroWhenPaused) {
    TypeRegistry::Instance().Type<TimeProbe>("Tests.TimeProbe").Base<Behaviour>();
    auto* p = GameObject::Create("probe")->AddComponent<TimeProbe>();
    // 0.05 s holds two whole steps of 0.02 s; the physics callbacks must see the step length, the
    // frame callback the full frame.
    Tick(0.05);
    ASSERT_EQ(p->fixedDt.size(), 2u);
    EXPECT_FLOAT_EQ(p->fixedDt[0], 0.02f);
    EXPECT_FLOAT_EQ(p->updateDt.back(), 0.05f);
    Time::SetTimeScale(0);
    Tick(0.05);
    EXPECT_EQ(p->fixedDt.size(), 2u) << "no steps at time scale 0";
    EXPECT_EQ(p->updateDt.size(), 2u) << "frame callbacks still run";
    EXPECT_FLOAT_EQ(p->updateDt.back(), 0.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.05f);
    // The paused frame counts as well.
    EXPECT_EQ(Time::FrameCount(), 2);
}

TEST_F(TimeTest, GameAndFixedTimeStayTogetherThroughHitches) {
    TypeRegistry::Instance().Type<TimeProbe>("Tests.TimeProbe").Base<Behaviour>();
    GameObject::Create("probe")->AddComponent<TimeProbe>();
    Time::SetTimeScale(3);
    Tick(0.25);
    Time::SetTimeScale(1);
    // Each 0.3 s frame is cut to 0.25 s and runs 12 steps. The remainder alternates between 0 and
    // 0.01 s, so after ten frames it is 0.01 s again and the last tick runs exactly one step.
    for (int i = 0; i < 10; ++i) Tick(0.3);
    Tick(0.02);
    const TimeState& t = Rt().TimeData();
    // The small negative margin allows for rounding in the floating-point times.
    EXPECT_GT(t.gameTime - t.fixedTime, -1e-6);
    EXPECT_LT(t.gameTime - t.fixedTime, Time::kFixedDeltaTime);
    EXPECT_NEAR(t.gameTime, t.fixedTime + t.clock.AccumulatorMicros() / 1e6, 1e-6);
    EXPECT_EQ(Rt().FixedStepsRun(), 12 + 10 * 12 + 1) << "the steps stay capped";
}

TEST_F(TimeTest, HitchLogsOnce) {
    LogCapture log;
    Tick(5.0);
    Tick(5.0);
    Tick(0.02);
    Tick(5.0);
    // The first two long frames share one message; the normal frame ends that run, so the next
    // long frame is reported again.
    EXPECT_EQ(log.Count("fixed steps capped"), 2);
    EXPECT_EQ(Rt().FixedStepsRun(), 12 + 12 + 1 + 12);
}

// ---- Events ----

struct Listener : Behaviour {
    int hits = 0;
    // Must be set before RemoveSelf can be invoked, as it is used without a check.
    Event<int>* source = nullptr;
    void OnValue(int) { ++hits; }
    void RemoveSelf(int) {
        ++hits;
        source->Remove(this, &Listener::RemoveSelf);
    }
};

class EventTest : public testing_support::RuntimeTest {};

TEST_F(EventTest, HandlersMayRemoveThemselvesWhileInvoked) {
    Event<int> e;
    auto* a = GameObject::Create("a")->AddComponent<Listener>();
    auto* b = GameObject::Create("b")->AddComponent<Listener>();
    a->source = &e;
    e.Add(a, &Listener::RemoveSelf);
    e.Add(b, &Listener::OnValue);
    // The first handler removes itself in the middle of this call, and the second must still run
    // exactly once.
    e.Invoke(1);
    EXPECT_EQ(a->hits, 1);
    EXPECT_EQ(b->hits, 1);
    e.Invoke(2);
    EXPECT_EQ(a->hits, 1) << "removed itself during the first call";
    EXPECT_EQ(b->hits, 2);
}

TEST_F(EventTest, RemoveByIdentityAssignAndClear) {
    Event<int> e;
    auto* a = GameObject::Create("a")->AddComponent<Listener>();
    e.Add(a, &Listener::OnValue);
    int free = 0;
    // A lambda has no receiver and method to be identified by, so the returned token is the way to
    // remove it.
    uint64_t token = e.Add([&](int v) { free += v; });
    EXPECT_FALSE(e.Remove(a, &Listener::RemoveSelf)) << "another method of the same receiver is not the same handler";
    EXPECT_TRUE(e.Remove(a, &Listener::OnValue));
    e.Invoke(3);
    EXPECT_EQ(a->hits, 0);
    EXPECT_EQ(free, 3);
    EXPECT_TRUE(e.Remove(token));
    e.Set([&](int v) { free -= v; });
    e.Invoke(1);
    // It was 3 after the first call, and the handler given to Set takes 1 away.
    EXPECT_EQ(free, 2);
    e.Clear();
    EXPECT_TRUE(e.Empty());
}

TEST_F(EventTest, HandlersOfDestroyedOwnersAreSkipped) {
    Event<int> e;
    GameObject* go = GameObject::Create("a");
    auto* a = go->AddComponent<Listener>();
    auto* b = GameObject::Create("b")->AddComponent<Listener>();
    e.Add(a, &Listener::OnValue);
    e.Add(b, &Listener::OnValue);
    int owned = 0;
    // The second argument names an owner, so this lambda goes silent together with a although it
    // never touches it.
    e.Add([&](int) { ++owned; }, a);
    Destroy(go);
    e.Invoke(1);  // a's memory is still there this frame, but it must not be called
    EXPECT_EQ(a->hits, 0);
    EXPECT_EQ(owned, 0);
    EXPECT_EQ(b->hits, 1);
    // Of the three handlers added, two belonged to the destroyed object, which leaves b's.
    EXPECT_EQ(e.LiveCount(), 1u);
}

}  // namespace
