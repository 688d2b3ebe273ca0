/*
 * Checks the two device tests that produce a score: one counts frames over a fixed time, the other
 * creates copies of objects at a steady rate and loses points for each failed attempt. Both sit
 * idle until Init, run as frames are ticked, and then report their score through an event that the
 * cases collect. The frame length is chosen by the case, so the expected counts and scores can be
 * worked out exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/quality/FpsTest.h"
#include "game/core/quality/InstantiateTest.h"
#include "tests/support/RuntimeFixture.h"

using DunorGame::GlobalComponent::FpsTest;
using DunorGame::GlobalComponent::InstantiateTest;
using DunorGame::GlobalComponent::PerformanceTest;

namespace {

// Collects the reports of one test.
struct Reports {
    std::vector<float> scores;
    // The listener captures this object's address, so it must not be moved or destroyed while the
    // test can still report.
    void Listen(PerformanceTest* t) {
        t->EndTestingEvent.Add([this](float score, PerformanceTest*) { scores.push_back(score); });
    }
};

class PerformanceTestTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        DunorGame::RegisterGameCoreTypes();
        // A fixed seed makes the random picks repeat from run to run; the case with broken entries
        // relies on this to get at least one failure.
        engine::Random::InitState(7);
    }
};

// ---- the frame-rate test ----

struct FpsCase {
    float detectingTime;
    double frameTime;
    int framesCounted;  // frames sampled before the one that ends the test
    float score;
};

class FpsScore : public PerformanceTestTest, public ::testing::WithParamInterface<FpsCase> {};

TEST_P(FpsScore, IsFramesPerSecondOfTestTimeAsAShareOfMaxFps) {
    const FpsCase c = GetParam();
    auto* test = engine::GameObject::Create("FpsTest")->AddComponent<FpsTest>();
    test->DetectingTime = c.detectingTime;
    Reports reports;
    reports.Listen(test);
    Tick(c.frameTime);  // before Init nothing is counted
    test->Init();
    int frames = 0;
    // The frame limit keeps a test that never reports from hanging the run; the size check below
    // then fails instead.
    while (reports.scores.empty() && frames < 10000) {
        Tick(c.frameTime);
        ++frames;
    }
    ASSERT_EQ(reports.scores.size(), 1u);
    // The frame that ends the test is not sampled. At 0.0344 s a frame, 10 s holds 290.7 frames,
    // so 290 are counted and the 291st ends the test.
    EXPECT_EQ(frames, c.framesCounted + 1);
    EXPECT_TRUE(test->IsEnd);
    EXPECT_NEAR(reports.scores[0], c.score, 0.01f);
    EXPECT_EQ(test->Result, reports.scores[0]);
    Ticks(20, c.frameTime);
    EXPECT_EQ(reports.scores.size(), 1u) << "a test reports once";
}

// The score is frames / time * 100 / 58. The last case gives 111 * 100 / 58, about 191, which
// shows that a fast device may score above 100.
INSTANTIATE_TEST_SUITE_P(Rates, FpsScore,
                         ::testing::Values(FpsCase{10, 0.0344, 290, 50.0f},      // 290 / 10 * 100 / 58
                                           FpsCase{2, 1.0 / 58.3, 116, 100.0f},  // 58 a second scores 100
                                           FpsCase{1, 0.009, 111, 111 * 100.0f / 58}  // not capped
                                           ));

// ---- the creation test ----

// A template and points to create it at.
class InstantiateTestTest : public PerformanceTestTest {
  protected:
    // Points lie at x = 0, 10, 20 and so on, so a copy's position tells which point was used.
    // Result starts at 100 because failed creations are subtracted from it.
    InstantiateTest* Make(float count, float seconds, float maxOnScene, int points = 3) {
        prefab_ = engine::GameObject::Create("Crate");
        auto* t = engine::GameObject::Create("InstantiateTest")->AddComponent<InstantiateTest>();
        t->InstantiateObjects.emplace_back(prefab_);
        for (int i = 0; i < points; ++i) {
            engine::GameObject* p = engine::GameObject::Create("Point" + std::to_string(i));
            p->GetTransform()->SetPosition({static_cast<float>(i) * 10, 0, 0});
            t->InstantiatePoints.emplace_back(p->GetTransform());
        }
        t->InstantiateObjectsCount = count;
        t->DetectingTime = seconds;
        t->MaxObjectOnScene = maxOnScene;
        t->Result = 100;
        return t;
    }
    // The step numbers (from 1) on which objects were created.
    std::vector<int> RunSteps(InstantiateTest* t, int steps) {
        // A step number is stored once per object, so two objects made in step 2 give 2, 2. The
        // loop stops early once the test has ended.
        std::vector<int> created;
        int before = t->Count();
        for (int s = 1; s <= steps && !t->IsEnd; ++s) {
            Tick();
            for (int i = before; i < t->Count(); ++i) created.push_back(s);
            before = t->Count();
        }
        return created;
    }
    engine::GameObject* prefab_ = nullptr;
};

TEST_F(InstantiateTestTest, IsIdleUntilInit) {
    InstantiateTest* t = Make(10, 1, 100);
    // Ten steps are 0.2 s, twice the interval of 0.1 s, so a test that had started by itself would
    // already have created something.
    Ticks(10);
    EXPECT_EQ(t->Count(), 0);
    EXPECT_FALSE(t->IsEnd);
}

TEST_F(InstantiateTestTest, SpreadsTheObjectsOverTheTestTime) {
    InstantiateTest* t = Make(100, 10, 1000);
    t->Init();
    const std::vector<int> created = RunSteps(t, 1000);
    ASSERT_EQ(created.size(), 100u);
    // One object every 0.1 s (five steps), the first once the first interval has run out.
    for (size_t i = 0; i < created.size(); ++i) EXPECT_EQ(created[i], 6 + 5 * static_cast<int>(i)) << i;
    EXPECT_TRUE(t->IsEnd);
}

TEST_F(InstantiateTestTest, AnIntervalShorterThanAStepCreatesSeveralPerStep) {
    InstantiateTest* t = Make(100, 1, 1000);
    t->Init();
    // The interval is 1 / 100 = 0.01 s and a step lasts 0.02 s, so two objects are due in each
    // step.
    EXPECT_FLOAT_EQ(t->Counter, 2);
    const std::vector<int> created = RunSteps(t, 1000);
    ASSERT_EQ(created.size(), 100u);
    // The first step creates nothing; objects 0 and 1 come in step 2 and the last pair, 98 and 99,
    // in step 51.
    for (size_t i = 0; i < created.size(); ++i) EXPECT_EQ(created[i], 2 + static_cast<int>(i) / 2) << i;
}

TEST_F(InstantiateTestTest, CopiesAreNamedByCountPlacedAtPointsAndCapped) {
    InstantiateTest* t = Make(10, 1, 4);
    t->Init();
    engine::LogCapture log;
    RunSteps(t, 200);
    ASSERT_TRUE(t->IsEnd);
    ASSERT_EQ(t->ObjectsInScene.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* o = t->ObjectsInScene[i].Get();
        ASSERT_NE(o, nullptr);
        // Names count from 0, so of the ten copies the last four, 6 to 9, remain, in order of
        // creation.
        EXPECT_EQ(o->GetName(), std::to_string(6 + i));
        const float x = o->GetTransform()->Position().x;
        EXPECT_TRUE(x == 0 || x == 10 || x == 20) << x;
    }
    Tick();  // the oldest copies were destroyed
    // Counting every Transform also catches removed copies that left the list but stayed in the
    // scene: 1 + 3 + 1 + 4 = 9.
    EXPECT_EQ(engine::Runtime::Get().FindObjectsOfType<engine::Transform>().size(),
              1u /*template*/ + 3u /*points*/ + 1u /*test*/ + 4u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "InstantiateTest 100"));
}

TEST_F(InstantiateTestTest, EachFailedCreationCostsTenPointsAndTheTestStillEnds) {
    InstantiateTest* t = Make(5, 1, 100);
    t->InstantiateObjects.emplace_back(nullptr);  // a broken entry beside the good one
    engine::GameObject* gone = engine::GameObject::Create("Gone");
    t->InstantiateObjects.emplace_back(gone);
    // The entry stays in the list but its object is gone, a different kind of broken entry from
    // the null one above.
    engine::DestroyImmediate(gone);
    Reports reports;
    reports.Listen(t);
    t->Init();
    RunSteps(t, 500);
    ASSERT_EQ(reports.scores.size(), 1u);
    // Count covers only successful copies, so the rest of the five attempts failed. With two
    // successes, three failures would give a score of 70.
    const int failed = 5 - t->Count();
    EXPECT_GT(failed, 0) << "seeded picks include the broken entries";
    EXPECT_EQ(reports.scores[0], 100.0f - 10.0f * static_cast<float>(failed));
}

TEST_F(InstantiateTestTest, NothingToCreateEndsWithTheCostOfEveryAttempt) {
    // Without any points none of the three attempts can succeed, so the score is 100 - 3 * 10 =
    // 70, and the test must still end and report.
    InstantiateTest* t = Make(3, 1, 100, 0);
    Reports reports;
    reports.Listen(t);
    t->Init();
    RunSteps(t, 500);
    ASSERT_EQ(reports.scores.size(), 1u);
    EXPECT_EQ(reports.scores[0], 70.0f);
}

}  // namespace
