/*
 * Tests routines, which are coroutines run by a component, and calls by method name, with the
 * engine ticked by hand. Each test gets a new game object with a Host, starts something on it,
 * moves time on with Tick or Ticks and then reads counters. Routines write to those counters
 * through pointers to locals of the test, so the locals must outlive the last resume. The tick
 * counts rely on a default tick of 0.02 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

class Host : public Behaviour {
public:
    std::vector<std::string> log;
    int calls = 0;
    int arg = 0;
    void Ping() { ++calls; }
    void PingWith(int v) { arg = v; }
    // Destroys the object that owns this component while the component's own method is still
    // running.
    void Destroyer() { Destroy(GetGameObject()); }
};

// Invoke and SendMessage look methods up by these strings, so a method left out here cannot be
// called by name.
void RegisterHost() {
    TypeRegistry::Instance()
        .Type<Host>("Tests.RoutineHost")
        .Base<Behaviour>()
        .Method("Ping", &Host::Ping)
        .Method("PingWith", &Host::PingWith)
        .Method("Destroyer", &Host::Destroyer);
}

class RoutineTest : public testing_support::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        RegisterHost();
        go = GameObject::Create("host");
        host = go->AddComponent<Host>();
    }
    // Plain pointers without ownership: once a test has destroyed the object and ticked, neither
    // may be used.
    GameObject* go = nullptr;
    Host* host = nullptr;
};

// Counts once at the start and once after each wait. It never returns, so it runs until something
// stops it.
Routine Counter(Host*, int* steps, float wait) {
    for (;;) {
        ++*steps;
        co_await WaitForSeconds{wait};
    }
}

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWait) {
    int steps = 0;
    host->StartRoutine(Counter(host, &steps, 0.1f));
    EXPECT_EQ(steps, 1);
}

TEST_F(RoutineTest, WaitForSecondsFollowsGameTimeAndStallsAtScaleZero) {
    int steps = 0;
    // A wait of 0.05 s is still open at 0.04 s and over at 0.06 s, so the routine resumes on the
    // third tick.
    host->StartRoutine(Counter(host, &steps, 0.05f));
    Ticks(2);  // 0.04 s
    EXPECT_EQ(steps, 1);
    Ticks(1);  // 0.06 s
    EXPECT_EQ(steps, 2);
    Time::SetTimeScale(0);
    Ticks(50);
    EXPECT_EQ(steps, 2) << "game time stands still";
    Time::SetTimeScale(1);
    // The wait that began at 0.06 s is due by 0.11 s of game time. The 50 ticks at scale zero add
    // nothing to it, and three more ticks reach 0.12 s.
    Ticks(3);
    EXPECT_EQ(steps, 3);
}

// Measured on fixed time, which the steps advance: a wait set inside a step must last as long in
// simulated time as one set in a frame.
Routine WaitAfterStep(float* started, float* elapsed) {
    co_await WaitForFixedUpdate{};
    *started = Time::FixedTime();
    co_await WaitForSeconds{0.5f};
    *elapsed = Time::FixedTime() - *started;
}

TEST_F(RoutineTest, SecondsWaitedAfterAStepFollowingHitchesLastTheirTime) {
    // Frames of 0.25 s are far longer than a step, so fixed time may lag behind frame time when
    // the routine starts.
    for (int i = 0; i < 10; ++i) Tick(0.25);
    // -1 means not reached yet; the loop and the assert after it both test for that.
    float started = -1, elapsed = -1;
    host->StartRoutine(WaitAfterStep(&started, &elapsed));
    int frames = 0;
    while (elapsed < 0 && frames < 100) {
        Tick();
        ++frames;
    }
    ASSERT_GE(started, 0) << "the routine passed its step";
    // The wait can only end on a tick, so it may be off by one tick of 0.02 s, plus a little for
    // rounding.
    EXPECT_NEAR(elapsed, 0.5f, 0.021f);
    EXPECT_NEAR(frames, 26, 1) << "one frame to the step, then 0.5 s of 0.02 s frames";
}

Routine RealTimer(int* steps) {
    co_await WaitForSecondsRealtime{0.07f};
    ++*steps;
    co_await WaitForEndOfFrame{};
    ++*steps;
}

TEST_F(RoutineTest, RealSecondsAndEndOfFrameRunAtScaleZero) {
    int steps = 0;
    Time::SetTimeScale(0);
    host->StartRoutine(RealTimer(&steps));
    // Three ticks make 0.06 s of real time, short of the 0.07 s; the fourth reaches 0.08 s.
    Ticks(3);
    EXPECT_EQ(steps, 0);
    Tick();
    EXPECT_EQ(steps, 2) << "real seconds resume after the updates, then the end of the same frame";
}

// Leaves a mark after each wait, so the order of the marks shows where in the frame each one
// resumed.
Routine FrameSteps(std::vector<std::string>* out) {
    out->push_back("start");
    co_await NextFrame{};
    out->push_back("next");
    co_await WaitForFixedUpdate{};
    out->push_back("fixed");
    co_await WaitForEndOfFrame{};
    out->push_back("end1");
    co_await WaitForEndOfFrame{};
    out->push_back("end2");
}

TEST_F(RoutineTest, EachWaitResumesAtItsPointOfTheFrame) {
    std::vector<std::string> out;
    host->StartRoutine(FrameSteps(&out));
    EXPECT_EQ(out, (std::vector<std::string>{"start"}));
    Tick();
    EXPECT_EQ(out, (std::vector<std::string>{"start", "next"}));
    Tick();
    // One tick gives two marks: the fixed wait resumes in the step, and the end-of-frame wait set
    // there falls due in that same frame.
    EXPECT_EQ(out, (std::vector<std::string>{"start", "next", "fixed", "end1"}));
    Tick();
    EXPECT_EQ(out.back(), "end2") << "a second end-of-frame wait takes the next frame's end";
}

Routine UntilFlag(bool* flag, int* done) {
    // The lambda copies the pointer and not the flag, so it sees the value the test writes later.
    co_await WaitUntil{[flag] { return *flag; }};
    ++*done;
}

TEST_F(RoutineTest, WaitUntilIsCheckedEachFrame) {
    bool flag = false;
    int done = 0;
    host->StartRoutine(UntilFlag(&flag, &done));
    Ticks(3);
    EXPECT_EQ(done, 0);
    flag = true;
    Tick();
    EXPECT_EQ(done, 1);
}

Routine Child(std::vector<std::string>* out) {
    out->push_back("child-in");
    co_await NextFrame{};
    out->push_back("child-out");
}

Routine Parent(std::vector<std::string>* out) {
    out->push_back("parent-in");
    // The child starts at once inside this await, so its first mark is there before StartRoutine
    // returns.
    co_await Child(out);
    out->push_back("parent-out");
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    std::vector<std::string> out;
    RoutineHandle h = host->StartRoutine(Parent(&out));
    EXPECT_EQ(out, (std::vector<std::string>{"parent-in", "child-in"}));
    EXPECT_TRUE(h.IsRunning());
    Tick();
    // The end of the child resumes the parent within the same tick, without a frame in between.
    EXPECT_EQ(out, (std::vector<std::string>{"parent-in", "child-in", "child-out", "parent-out"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, DisabledComponentKeepsRunningDeactivationAndDestructionStop) {
    int steps = 0;
    host->StartRoutine(Counter(host, &steps, 0.02f));
    host->SetEnabled(false);
    // One count at the start and one for each tick of 0.02 s make 1 + 3 = 4.
    Ticks(3);
    EXPECT_EQ(steps, 4) << "disabling does not stop a routine";
    go->SetActive(false);
    // Activating the object again does not bring the routine back, so the count stays at 4.
    go->SetActive(true);
    Ticks(3);
    EXPECT_EQ(steps, 4) << "deactivation stops it for good";

    int other = 0;
    RoutineHandle h = host->StartRoutine(Counter(host, &other, 0.02f));
    EXPECT_TRUE(h.IsRunning());
    Destroy(go);
    Ticks(3);
    EXPECT_EQ(other, 1);
    // The handle can still be asked after the object and its routine are gone.
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, CannotStartOnInactiveObject) {
    LogCapture log;
    go->SetActive(false);
    int steps = 0;
    RoutineHandle h = host->StartRoutine(Counter(host, &steps, 0.1f));
    // A refused start returns an empty handle, and the body does not run even up to its first
    // wait.
    EXPECT_FALSE(h);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "inactive"));
}

TEST_F(RoutineTest, StopOneRoutineLeavesTheOthers) {
    int a = 0, b = 0;
    RoutineHandle ha = host->StartRoutine(Counter(host, &a, 0.02f));
    host->StartRoutine(Counter(host, &b, 0.02f));
    host->StopRoutine(ha);
    Ticks(2);
    // a keeps the count from its start; b adds one for each of the two ticks, 1 + 2 = 3.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    host->StopAllRoutines();
    Ticks(2);
    EXPECT_EQ(b, 3);
}

Routine Throws(int* before) {
    ++*before;
    co_await NextFrame{};
    // Thrown on a resume during a tick, where the code that started the routine is no longer on
    // the call stack to catch it.
    throw Exception("routine failed");
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithALog) {
    LogCapture log;
    int before = 0;
    RoutineHandle h = host->StartRoutine(Throws(&before));
    Tick();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "routine failed"));
    Tick();
    EXPECT_EQ(before, 1);
}

Routine StopsSelf(Host* h, int* after) {
    co_await NextFrame{};
    h->StopAllRoutines();
    ++*after;  // the current step finishes; it just never resumes
    co_await NextFrame{};
    ++*after;
}

TEST_F(RoutineTest, StoppingItselfEndsAtTheNextWait) {
    int after = 0;
    host->StartRoutine(StopsSelf(host, &after));
    // Two ticks would be enough to reach the second increment if the stop had no effect.
    Ticks(3);
    EXPECT_EQ(after, 1);
}

// ---- Calls by name ----

TEST_F(RoutineTest, InvokeRunsOnGameTimeAndSurvivesDeactivation) {
    // Due after 0.1 s: four ticks reach only 0.08 s, and the two after the deactivation reach 0.12
    // s.
    host->Invoke("Ping", 0.1f);
    EXPECT_TRUE(host->IsInvoking("Ping"));
    Ticks(4);
    EXPECT_EQ(host->calls, 0);
    go->SetActive(false);
    Ticks(2);
    EXPECT_EQ(host->calls, 1) << "delayed calls survive deactivation";
    EXPECT_FALSE(host->IsInvoking("Ping"));
}

TEST_F(RoutineTest, InvokeRepeatingKeepsItsGridUntilCancelled) {
    // The calls are due at 0.05, 0.15 and 0.25 s, between the ticks of 0.02 s; the counts are read
    // just after each, at 0.06, 0.16 and 0.26 s.
    host->InvokeRepeating("Ping", 0.05f, 0.1f);
    Ticks(3);  // 0.06
    EXPECT_EQ(host->calls, 1);
    Ticks(5);  // 0.16
    EXPECT_EQ(host->calls, 2);
    host->SetEnabled(false);
    Ticks(5);  // 0.26
    EXPECT_EQ(host->calls, 3) << "disabling does not stop it";
    host->CancelInvoke("Ping");
    Ticks(10);
    EXPECT_EQ(host->calls, 3);
}

TEST_F(RoutineTest, InvokeEndsWithDestructionAndUnknownNamesAreLogged) {
    LogCapture log;
    // The unknown name is reported by the call itself, before any tick.
    host->Invoke("NoSuchMethod", 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "couldn't be called"));
    host->Invoke("Ping", 0.02f);
    Destroy(go);
    Ticks(3);
    // Still the one error from the unknown name: the pending Ping went away with its object and
    // logged nothing.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

TEST_F(RoutineTest, InvokedMethodMayDestroyItsOwner) {
    host->Invoke("Destroyer", 0.02f);
    // Both calls are due at 0.02 s, so the object is destroyed while another call on the same
    // component is waiting for the same tick.
    host->InvokeRepeating("Ping", 0.02f, 0.02f);
    Ticks(3);
    // Searched by name, since the pointers to the object and its component are no longer valid.
    EXPECT_EQ(GameObject::Find("host"), nullptr);
}

TEST_F(RoutineTest, MessagesReachEveryComponentWithTheMethod) {
    auto* second = go->AddComponent<Host>();
    go->SendMessage("PingWith", Value(7));
    EXPECT_EQ(host->arg, 7);
    EXPECT_EQ(second->arg, 7);
    LogCapture log;
    go->SendMessage("Nope");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nope has no receiver"));
    // The last argument says that no receiver is needed, so the count below stays at the one error
    // from before.
    go->SendMessage("Nope", {}, false);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

}  // namespace
