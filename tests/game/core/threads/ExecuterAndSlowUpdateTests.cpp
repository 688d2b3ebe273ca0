/*
 * Checks how work is spread over frames. Jobs posted to the executer, from the test thread or from
 * several producers, wait in a queue and are run by later frames, in order and up to a limit per
 * frame. The slow-update tests advance a periodic callback by hand or from physics steps and
 * compare the advances on which it fires with a fixed time grid. The last test counts repeated
 * calls inside one rendered frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/threads/MainThreadExecuter.h"
#include "game/core/threads/SlowUpdateProc.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;
using DunorGame::GlobalComponent::OneFrameFixedUpdate;
using DunorGame::GlobalComponent::SlowUpdateProc;
using Game::GlobalComponent::MainThreadExecuter;

namespace {

class ExecuterTest : public testing_support::RuntimeTest {
  protected:
    // The game types are registered before the component is added, and each test starts with one
    // live executer.
    void SetUp() override {
        RuntimeTest::SetUp();
        DunorGame::RegisterGameCoreTypes();
        executer = GameObject::Create("Executer")->AddComponent<MainThreadExecuter>();
    }
    MainThreadExecuter* executer = nullptr;
};

TEST_F(ExecuterTest, RunsAtMostRunsPerFrameJobsInPostingOrder) {
    std::vector<int> ran;
    // The index is captured by value because the jobs run in later frames, after the loop variable
    // is gone.
    for (int i = 0; i < 12; ++i) MainThreadExecuter::Instance()->Run([&, i] { ran.push_back(i); });
    Tick();
    // The default share is 5 jobs a frame, so 12 jobs take three frames: 5, 5 and 2.
    EXPECT_EQ(ran.size(), 5u);
    Tick();
    EXPECT_EQ(ran.size(), 10u);
    Tick();
    ASSERT_EQ(ran.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(ran[i], i);
}

TEST_F(ExecuterTest, FailingJobEndsTheBatchAndTheRestRunNextFrame) {
    std::vector<int> ran;
    MainThreadExecuter::Post([&] { ran.push_back(0); });
    MainThreadExecuter::Post([] { throw Exception("job failed"); });
    MainThreadExecuter::Post([&] { ran.push_back(2); });
    Tick();
    EXPECT_EQ(ran, std::vector<int>{0});
    Tick();
    // The failed job is not tried again. If it had stayed at the head of the queue, it would throw
    // once more and the last job would never run.
    EXPECT_EQ(ran, (std::vector<int>{0, 2}));
}

TEST_F(ExecuterTest, SecondExecuterDestroysItselfAndJobsGoThroughTheFirst) {
    GameObject* second = GameObject::Create("Second");
    // A Ref turns false once its object is destroyed, so the check below does not touch the dead
    // object through the raw pointer.
    Ref<GameObject> secondRef = second;
    second->AddComponent<MainThreadExecuter>();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(MainThreadExecuter::Instance(), executer);
    int ran = 0;
    MainThreadExecuter::Post([&] { ++ran; });
    Tick();
    EXPECT_EQ(ran, 1);
    // The first executer's object lives in the persistent scene, not in the scene it was created
    // in.
    EXPECT_EQ(executer->GetGameObject()->GetScene(), Rt().PersistentScene());
}

TEST_F(ExecuterTest, PostingWithoutAnExecuterFails) {
    Destroy(executer->GetGameObject());
    // The instance is gone right after Destroy, without waiting for a frame. Post then reports the
    // failure by returning false instead of throwing.
    EXPECT_EQ(MainThreadExecuter::Instance(), nullptr);
    EXPECT_FALSE(MainThreadExecuter::Post([] {}));
}

TEST_F(ExecuterTest, ManyProducersLoseNothingAndKeepTheirOrder) {
    // 6 * 500 = 3000 jobs at 1000 a frame need three frames; the four run below leave one to
    // spare.
    executer->RunsPerFrame = 1000;
    constexpr int kThreads = 6, kJobs = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            // Order is promised per producer, not across them, so each thread's jobs write to
            // their own list.
            for (int j = 0; j < kJobs; ++j) MainThreadExecuter::Post([&, t, j] { seen[t].push_back(j); });
        });
    for (auto& p : producers) p.join();
    Ticks(4);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kJobs));
        for (int j = 0; j < kJobs; ++j) EXPECT_EQ(seen[t][j], j);
    }
}

// Frames that run while producers post, some finding the queue busy and leaving their jobs to the
// next frames: every job still runs once, in each producer's order, and no frame runs more than its
// share.
TEST_F(ExecuterTest, FramesBesideProducersPostingLoseNothingAndKeepTheirShare) {
    constexpr int kThreads = 4, kJobs = 2000;
    std::vector<std::vector<int>> seen(kThreads);
    // Producers count this down while the test thread reads it, hence the atomic. The lists and
    // the frame counters are touched only by jobs, which run inside Tick on the test thread, and
    // by that thread itself.
    std::atomic<int> producing = kThreads;
    int ranThisFrame = 0, mostInAFrame = 0;
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            for (int j = 0; j < kJobs; ++j)
                MainThreadExecuter::Post([&, t, j] {
                    seen[t].push_back(j);
                    ++ranThisFrame;
                });
            --producing;
        });
    int frames = 0;
    // The producer count is read before the queue. Once it is 0 nobody can post any more, so an
    // empty queue then really means the end. The frame cap turns a stuck queue into a failed check
    // instead of an endless loop.
    while ((producing > 0 || MainThreadExecuter::QueuedCount() > 0) && frames < 1000000) {
        ranThisFrame = 0;
        Tick();
        mostInAFrame = std::max(mostInAFrame, ranThisFrame);
        ++frames;
    }
    for (auto& p : producers) p.join();
    EXPECT_LE(mostInAFrame, executer->RunsPerFrame);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kJobs)) << "producer " << t;
        for (int j = 0; j < kJobs; ++j) ASSERT_EQ(seen[t][j], j) << "producer " << t;
    }
}

// Advances inside a physics step so that the delta time is the step.
class Stepper : public Behaviour {
  public:
    std::function<void()> onStep;
    void FixedUpdate() override {
        if (onStep) onStep();
    }
};

struct GridCase {
    float period;
    std::vector<double> frames;  // frame times; steps follow from the fixed clock
    std::vector<int> callSteps;  // 1-based step numbers that call
};

class SlowUpdateGrid : public testing_support::RuntimeTest {};

TEST_F(SlowUpdateGrid, CallsOnAFixedGridOfDueMoments) {
    TypeRegistry::Instance().Type<Stepper>("Tests.Stepper").Base<Behaviour>();
    auto* s = GameObject::Create("s")->AddComponent<Stepper>();
    int step = 0;
    std::vector<int> calls;
    std::vector<float> deltas;
    // The callback needs the object that is still being constructed, so it goes through a pointer
    // that is filled in before the first advance.
    SlowUpdateProc* procPtr = nullptr;
    // Period 0.1 with steps of 0.02 calls on steps 1, 6, 11, ...; the callback reads DeltaTime 0.1.
    SlowUpdateProc proc(
        [&] {
            calls.push_back(step);
            deltas.push_back(procPtr->DeltaTime());
        },
        0.1f);
    procPtr = &proc;
    s->onStep = [&] {
        // Counted before the advance, so the recorded step numbers start at 1.
        ++step;
        proc.ProceedOnFixedUpdate();
    };
    Ticks(15);
    EXPECT_EQ(calls, (std::vector<int>{1, 6, 11}));
    for (float d : deltas) EXPECT_NEAR(d, 0.1f, 1e-5f);
}

TEST(SlowUpdateProcAlone, OverstepKeepsTheGridAndDeltaTimeReportsTheDueInterval) {
    // Period 0.5 advanced by 0.2: calls on advances 1, 4, 6, 9, 11 with DeltaTime 0.5, 0.6, 0.5, 0.6, 0.5.
    // The advance reads Time::DeltaTime(), so drive a runtime whose frame time is 0.2 outside physics.
    RegisterCoreTypes();
    Runtime rt;
    rt.Tick(0.2);  // sets the frame time for calls made from here
    // Declared outside the loop because the callback reads it to record which advance it was
    // called on.
    int advance = 0;
    std::vector<int> calls;
    std::vector<float> deltas;
    SlowUpdateProc* p = nullptr;
    SlowUpdateProc proc(
        [&] {
            calls.push_back(advance);
            deltas.push_back(p->DeltaTime());
        },
        0.5f);
    p = &proc;
    for (advance = 1; advance <= 11; ++advance) proc.ProceedOnFixedUpdate();
    // Due moments lie at 0, 0.5, 1.0, 1.5 and 2.0, and advance n comes at (n - 1) * 0.2. The first
    // advances at or after them are at 0, 0.6, 1.0, 1.6 and 2.0. A late call does not push the
    // next one back.
    EXPECT_EQ(calls, (std::vector<int>{1, 4, 6, 9, 11}));
    // Each value is the period plus the lateness of that call: the calls at 0.6 and 1.6 come 0.1
    // late and report 0.6.
    std::vector<float> expected{0.5f, 0.6f, 0.5f, 0.6f, 0.5f};
    ASSERT_EQ(deltas.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(deltas[i], expected[i], 1e-5f);
}

TEST(SlowUpdateProcAlone, PeriodChangesNaNAndNonPositivePeriods) {
    RegisterCoreTypes();
    Runtime rt;
    rt.Tick(0.25);
    int calls = 0;
    SlowUpdateProc* p = nullptr;
    SlowUpdateProc proc(
        [&] {
            ++calls;
            p->SetUpdateTime(0.5f);  // added right after this call
        },
        1.0f);
    p = &proc;
    proc.ProceedOnFixedUpdate();  // calls, countdown 0.5 - 0.25
    proc.ProceedOnFixedUpdate();  // 0.25 -> 0
    proc.ProceedOnFixedUpdate();  // due again after 0.5
    EXPECT_EQ(calls, 2);

    int every = 0;
    // A period of 0 is due again at once, so each advance calls exactly once.
    SlowUpdateProc zero([&] { ++every; }, 0.0f);
    for (int i = 0; i < 5; ++i) zero.ProceedOnFixedUpdate();
    EXPECT_EQ(every, 5);

    int never = 0;
    // Comparisons with NaN are false, so after the first call the countdown is never seen as due.
    SlowUpdateProc nan([&] { ++never; }, std::numeric_limits<float>::quiet_NaN());
    for (int i = 0; i < 5; ++i) nan.ProceedOnFixedUpdate();
    EXPECT_EQ(never, 1) << "the first advance calls, then the NaN countdown never does";
}

TEST(OneFrameFixedUpdateTest, CountsCallsWithinARenderedFrame) {
    RegisterCoreTypes();
    Runtime rt;
    rt.Tick(0.02);
    OneFrameFixedUpdate f;
    // The first call in a frame answers false and counts as 1; the next two answer true and bring
    // the count to 3.
    EXPECT_FALSE(f.IsSameFrameCountFrame());
    EXPECT_TRUE(f.IsSameFrameCountFrame());
    EXPECT_TRUE(f.IsSameFrameCountFrame());
    EXPECT_EQ(f.FixedCounts(), 3);
    // This query compares frames without counting, so the total stays at 3.
    EXPECT_TRUE(f.IsSameFrame());
    EXPECT_EQ(f.FixedCounts(), 3);
    rt.Tick(0.02);
    EXPECT_FALSE(f.IsSameFrame());
    // In the new frame the count already reads 1, although the counting call has not been made
    // there.
    EXPECT_EQ(f.FixedCounts(), 1);
}

}  // namespace
