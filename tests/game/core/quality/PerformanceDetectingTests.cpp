/*
 * Checks how the scores of timed device tests become a stored quality level, and where the player
 * is sent afterwards. The fixture builds a detection scene from scripted tests: a case ticks once
 * to start the first group, reports scores by hand, then reads the stored profile values, the
 * analytics events, the result panel and the two scene loaders. The loaders are given a very long
 * delay, so a case sees the pending request and no scene is loaded. The cases at the end look from
 * the menu's side, at whether it stays open or hands over to the detection scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/flow/LoadSceneController.h"
#include "game/core/flow/MenuPanelManager.h"
#include "game/core/profile/BaseProfile.h"
#include "game/core/quality/PerformanceDetecting.h"
#include "game/core/quality/PerformanceDetectingManager.h"
#include "game/core/quality/QualityManager.h"
#include "tests/game/core/quality/QualityFixture.h"

using DunorGame::GlobalComponent::BaseProfile;
using DunorGame::GlobalComponent::LoadSceneController;
using DunorGame::GlobalComponent::MenuPanelManager;
using DunorGame::GlobalComponent::PerformanceDetecting;
using DunorGame::GlobalComponent::PerformanceDetectingManager;
using DunorGame::GlobalComponent::PerformanceTest;
using DunorGame::GlobalComponent::Quality::QualityManager;

namespace {

// A test that reports whatever score the test case tells it to.
class ScriptedTest : public PerformanceTest {
  public:
    // Tells a case whether the detector has started this test, and so whether its group was
    // reached.
    int inits = 0;
    void Init() override {
        ++inits;
        IsEnd = false;
    }
    void EndTesting() override { CallEndTestingEvent(Result, this); }
    // Result is set first because EndTesting passes it on to the listener. The cases check the
    // outcome straight after this call, without a Tick.
    void Report(float score) {
        Result = score;
        EndTesting();
    }
};

// Counts fullscreen requests and drops the callback, so a case that expects a scene request after
// an ad also shows that the request does not wait for the ad to finish.
class CountingAds : public IAdsController {
  public:
    int fullscreen = 0;
    void ShowFullscreenAd(AdsCallback) override { ++fullscreen; }
    void ShowRewardAd(AdsCallback) override {}
    bool IsFullscreenReady() const override { return true; }
    bool IsRewardReady() const override { return false; }
    void UpdateBanner(bool) override {}
    void ReloadBanner() override {}
    void PauseByAds(bool) override {}
};

// The default is false, so a flag that was never stored and one stored as false look the same
// here.
bool Detected() {
    return BaseProfile::ResolveValue<bool>("PerformanceDetected", false);
}

// The detection scene: one PerformanceDetecting with its panel, loaders, bar and texts, and test
// groups of scripted tests (each group a list of test times).
class DetectingTest : public quality_test::QualityTest {
  protected:
    void SetUp() override {
        QualityTest::SetUp();
        engine::TypeRegistry::Instance().Type<ScriptedTest>("Tests.ScriptedTest").Base<PerformanceTest>();
        // The lambda reads memory_ when it is called, so a case can still change the value after
        // SetUp, as long as it does so before the first Tick.
        PerformanceDetecting::SetMemorySizeSource([this] { return memory_; });
        AdsManager::SetController(&ads_);
    }
    // Both hooks are set through static functions and point into this fixture, so they are cleared
    // before it is destroyed; otherwise a later test could reach a dead object.
    void TearDown() override {
        AdsManager::SetController(nullptr);
        PerformanceDetecting::SetMemorySizeSource(nullptr);
        QualityTest::TearDown();
    }

    // Takes one inner list per group, holding the test times in seconds: {{5, 5}, {3}} gives a
    // group of two tests followed by a group of one. The creation batch stays open until every
    // reference is assigned, so the detector is fully wired before the first Tick.
    PerformanceDetecting* MakeScene(const std::vector<std::vector<float>>& groupTimes) {
        Rt().BeginCreationBatch();
        auto* d = engine::GameObject::Create("PerformanceDetecting")->AddComponent<PerformanceDetecting>();
        for (size_t g = 0; g < groupTimes.size(); ++g) {
            PerformanceDetecting::TestGroup group;
            group.Name = "Group" + std::to_string(g);
            // Keeps the same shape as the groups: tests_[1][0] is the first test of the second
            // group.
            tests_.emplace_back();
            for (float time : groupTimes[g]) {
                auto* t = engine::GameObject::Create("Test")->AddComponent<ScriptedTest>();
                t->DetectingTime = time;
                group.PerformanceTests.emplace_back(t);
                tests_.back().push_back(t);
            }
            d->TestGroups.push_back(group);
        }
        panel_ = engine::GameObject::Create("ResultPanel");
        // Starts hidden, so a visible panel later means that the detector opened it.
        panel_->SetActive(false);
        d->ResultPanel = panel_;
        menuLoader_ = MakeLoader("MenuLoader");
        bonusLoader_ = MakeLoader("BonusGameLoader");
        d->MainMenuLoader = menuLoader_;
        d->BonusGameLoader = bonusLoader_;
        bar_ = engine::GameObject::Create("ProgressBar")->AddComponent<engine::Slider>();
        d->ProgressBar = bar_;
        progressText_ = engine::GameObject::Create("ProgressText")->AddComponent<engine::Text>();
        d->ProgressText = progressText_;
        ramText_ = engine::GameObject::Create("Test")->AddComponent<engine::Text>();
        d->Test = ramText_;
        Rt().EndCreationBatch();
        return d;
    }
    static LoadSceneController* MakeLoader(const char* name) {
        auto* l = engine::GameObject::Create(name)->AddComponent<LoadSceneController>();
        l->Delay = 1000;  // the request is what the tests see; no scene is loaded
        return l;
    }
    // The loaders count as asked once their delayed DelayLoad call is pending; with a delay of
    // 1000 it stays pending for the whole case.
    bool MenuRequested() const { return menuLoader_->IsInvoking("DelayLoad"); }
    bool BonusRequested() const { return bonusLoader_->IsInvoking("DelayLoad"); }

    // Enough memory for the tests to go ahead; the memory cases replace it with 512 or 0.
    int memory_ = 4096;
    CountingAds ads_;
    // Pointers to components that belong to the scene; the fixture does not own them.
    std::vector<std::vector<ScriptedTest*>> tests_;
    engine::GameObject* panel_ = nullptr;
    LoadSceneController* menuLoader_ = nullptr;
    LoadSceneController* bonusLoader_ = nullptr;
    engine::Slider* bar_ = nullptr;
    engine::Text* progressText_ = nullptr;
    engine::Text* ramText_ = nullptr;
};

// ---- the mean score to a quality level ----

struct ScoreCase {
    float score;
    int level;          // 0: too slow
    const char* event;  // what the analytics manager receives
};

class ScoreToLevel : public DetectingTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoreToLevel, StoresTheLevelAndReportsIt) {
    const ScoreCase c = GetParam();
    // With one group of one test, the mean is exactly the reported score.
    MakeScene({{5}});
    Tick();
    tests_[0][0]->Report(c.score);
    EXPECT_EQ(fakes_.events, std::vector<std::string>{c.event});
    // A device that is too slow (level 0 in the table) still ends up with level 6, the lowest one.
    EXPECT_EQ(QualityManager::QualityLevel(), c.level ? c.level : 6);
    // Indexed by level minus 6, so level 9 reads entry 3, which is 650, and a too-slow device
    // reads entry 0, which is 50.
    const int farClips[] = {50, 250, 450, 650};
    EXPECT_EQ(QualityManager::FarClipPlane(), farClips[(c.level ? c.level : 6) - 6]);
    EXPECT_EQ(Detected(), c.level != 0);
    // The panel and the menu request exclude each other: a slow device waits for the player's
    // choice, any other goes straight on.
    EXPECT_EQ(panel_->ActiveSelf(), c.level == 0);
    EXPECT_EQ(MenuRequested(), c.level != 0);
    EXPECT_FALSE(BonusRequested());
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), engine::QualitySettings::kDefaultLevel)
        << "detection stores the level without applying it";
}

// The cases sit on both sides of each limit and show that a score must exceed it: 95 gives level 8
// and 95.01 gives 9, and the same holds at 70, 50 and 20. Stored levels run from 6 to 9 while the
// events number them from 1 to 4, with 0 for too slow.
INSTANTIATE_TEST_SUITE_P(Scores, ScoreToLevel,
                         ::testing::Values(ScoreCase{120, 9, "set-initial-quality:UltraQuality=4"},
                                           ScoreCase{95.01f, 9, "set-initial-quality:UltraQuality=4"},
                                           ScoreCase{95, 8, "set-initial-quality:HighQuality=3"},
                                           ScoreCase{70.5f, 8, "set-initial-quality:HighQuality=3"},
                                           ScoreCase{70, 7, "set-initial-quality:MidQuality=2"},
                                           ScoreCase{50.5f, 7, "set-initial-quality:MidQuality=2"},
                                           ScoreCase{50, 6, "set-initial-quality:LowQuality=1"},
                                           ScoreCase{20.5f, 6, "set-initial-quality:LowQuality=1"},
                                           ScoreCase{20, 0, "set-initial-quality:ToSlow=0"},
                                           ScoreCase{-30, 0, "set-initial-quality:ToSlow=0"}));

TEST_F(DetectingTest, TooLittleMemorySkipsTheTests) {
    memory_ = 512;
    PerformanceDetecting* d = MakeScene({{5}});
    Tick();
    EXPECT_EQ(ramText_->text, "512");
    EXPECT_TRUE(d->MinimumRequirements());
    EXPECT_EQ(tests_[0][0]->inits, 0);
    EXPECT_TRUE(panel_->ActiveSelf());
    EXPECT_EQ(QualityManager::QualityLevel(), 6);
    EXPECT_EQ(fakes_.events, std::vector<std::string>{"set-initial-quality:ToSlow=0"});
    EXPECT_FALSE(Detected());
    // The outcome was settled in the first Tick, so even a score of 100 must not be recorded any
    // more.
    tests_[0][0]->Report(100);
    EXPECT_EQ(d->RecordedScores(), 0) << "reports after the conclusion are ignored";
}

TEST_F(DetectingTest, UnknownMemoryIsMeasuredLikeAnyOther) {
    // A size of 0 means the amount is not known, so it must not be compared with the minimum as if
    // it were a tiny device.
    memory_ = 0;
    PerformanceDetecting* d = MakeScene({{5}});
    Tick();
    EXPECT_FALSE(d->MinimumRequirements());
    EXPECT_EQ(tests_[0][0]->inits, 1);
    EXPECT_FALSE(panel_->ActiveSelf());
}

TEST_F(DetectingTest, NoTestGroupsIsTooSlowAtOnce) {
    // No test can ever report here, so the outcome has to come from the first Tick alone;
    // otherwise the scene would wait forever.
    MakeScene({});
    Tick();
    EXPECT_TRUE(panel_->ActiveSelf());
    EXPECT_EQ(fakes_.events, std::vector<std::string>{"set-initial-quality:ToSlow=0"});
    EXPECT_FALSE(Detected());
}

// ---- groups ----

TEST_F(DetectingTest, AGroupStartsWhenEveryTestOfTheLastHasEnded) {
    PerformanceDetecting* d = MakeScene({{5, 5}, {3}});
    Tick();
    EXPECT_EQ(tests_[0][0]->inits, 1);
    EXPECT_EQ(tests_[0][1]->inits, 1);
    EXPECT_EQ(tests_[1][0]->inits, 0);
    // One of the two tests is still open, so the group index must not move on yet.
    tests_[0][0]->Report(80);
    EXPECT_EQ(d->GroupIndex(), 0);
    tests_[0][0]->Report(60);  // a second report replaces the first
    EXPECT_EQ(d->RecordedScores(), 1);
    tests_[0][1]->Report(100);
    EXPECT_EQ(d->GroupIndex(), 1);
    EXPECT_EQ(tests_[1][0]->inits, 1);
    EXPECT_FLOAT_EQ(d->MeanScore(), 80);
    tests_[1][0]->Report(65);
    // The mean runs over all the single scores, (60 + 100 + 65) / 3 = 75, and not over the group
    // means, which would give 72.5.
    EXPECT_FLOAT_EQ(d->MeanScore(), 75);
    EXPECT_EQ(QualityManager::QualityLevel(), 8);
    EXPECT_TRUE(d->TestEnded());
}

TEST_F(DetectingTest, AMeanBelowMidEndsTheMeasurementAfterThatGroup) {
    MakeScene({{5}, {3}});
    Tick();
    // 40 lies below the limit of 50, so the second group is skipped, but above 20, so the device
    // still counts as measured with level 6.
    tests_[0][0]->Report(40);
    EXPECT_EQ(tests_[1][0]->inits, 0);
    EXPECT_EQ(QualityManager::QualityLevel(), 6);
    EXPECT_EQ(fakes_.events, std::vector<std::string>{"set-initial-quality:LowQuality=1"});
    EXPECT_TRUE(Detected());
}

TEST_F(DetectingTest, AMeanFallingBelowMidEndsTheGroupEarly) {
    MakeScene({{5, 5}, {3}});
    Tick();
    // Only the scores received so far are averaged, so a single 30 is enough to conclude while the
    // other test of the group is still running.
    tests_[0][0]->Report(30);
    EXPECT_EQ(tests_[1][0]->inits, 0);
    EXPECT_EQ(QualityManager::QualityLevel(), 6);
    // Had this counted, the mean would be 65 and the level 7; the single event shows that the
    // result was not reported twice.
    tests_[0][1]->Report(100);  // too late: the conclusion stands
    EXPECT_EQ(fakes_.events.size(), 1u);
}

TEST_F(DetectingTest, AScoreThatDoesNotCountStillEndsItsTest) {
    PerformanceDetecting* d = MakeScene({{5, 5}});
    Tick();
    // The score of such a test is left out of the mean, but its report still closes the test.
    // Counting the 0 would have ended the measurement at once with a mean of 0, instead of level 9
    // from the 96 alone.
    tests_[0][0]->IsNotReturnResults = true;
    tests_[0][0]->Report(0);
    EXPECT_EQ(d->RecordedScores(), 0);
    EXPECT_FALSE(d->TestEnded());
    tests_[0][1]->Report(96);
    EXPECT_EQ(QualityManager::QualityLevel(), 9);
}

// ---- progress ----

TEST_F(DetectingTest, ProgressCountsEachGroupWithTheLongestTimeSoFar) {
    PerformanceDetecting* d = MakeScene({{5}, {3}});
    Tick();  // Start, then the frame's physics step
    // The second group lasts 3 s but is counted with the longest time seen so far, so the total is
    // 5 + 5 = 10 and not 8.
    EXPECT_EQ(bar_->MaxValue(), 10.0f);
    // Together with the step of the first Tick this makes 250 steps of 0.02 s, so half of the 10 s
    // has passed.
    Ticks(249);  // 5 s of steps
    EXPECT_NEAR(d->DetectingTimeLeft(), 5.0f, 1e-3f);
    EXPECT_NEAR(bar_->Value(), 5.0f, 1e-3f);
    EXPECT_EQ(progressText_->text, "50%");
    // The scripted tests have not reported anything, so the bar fills from elapsed time alone, and
    // it hides itself once it is full.
    Ticks(250);
    EXPECT_EQ(progressText_->text, "100%");
    EXPECT_EQ(bar_->Value(), 10.0f);
    EXPECT_FALSE(bar_->GetGameObject()->ActiveSelf());
}

TEST_F(DetectingTest, ALongerLaterGroupRaisesTheCarriedTime) {
    MakeScene({{3}, {2, 6}, {4}});
    Tick();
    // The first group counts 3, the second 6 for its longest test, and the third 6 again, because
    // its own 4 is below the time carried over: 15 in all.
    EXPECT_EQ(bar_->MaxValue(), 3.0f + 6.0f + 6.0f);
}

// ---- the too-slow panel ----

TEST_F(DetectingTest, PlayAnywayStoresTheFlagShowsAnAdAndGoesToTheMenu) {
    PerformanceDetecting* d = MakeScene({{5}});
    Tick();
    // A score of 10 is under the limit of 20, which opens the panel that both player choices start
    // from.
    tests_[0][0]->Report(10);
    ASSERT_TRUE(panel_->ActiveSelf());
    d->PlayAnyway();
    EXPECT_FALSE(panel_->ActiveSelf());
    EXPECT_TRUE(Detected());
    // The too-slow event was recorded before this one, so only the last entry belongs to the
    // player's choice.
    EXPECT_EQ(fakes_.events.back(), "play-on-slow-device");
    EXPECT_EQ(ads_.fullscreen, 1);
    EXPECT_TRUE(MenuRequested());
    EXPECT_FALSE(BonusRequested());
}

TEST_F(DetectingTest, TheBonusGameLeavesTheFlagUnsetSoTheNextLaunchMeasuresAgain) {
    PerformanceDetecting* d = MakeScene({{5}});
    Tick();
    tests_[0][0]->Report(10);
    d->PlayBonusGame();
    EXPECT_FALSE(panel_->ActiveSelf());
    // This is the one difference in stored state from PlayAnyway, which sets the flag: playing the
    // bonus game does not accept the device as measured.
    EXPECT_FALSE(Detected());
    EXPECT_EQ(fakes_.events.back(), "play-bonus-game");
    EXPECT_EQ(ads_.fullscreen, 1);
    EXPECT_TRUE(BonusRequested());
    EXPECT_FALSE(MenuRequested());
    // The flag is read again after a save and a restart, so a true value that only reached the
    // stored profile would show up here.
    SaveCycle();
    Restart();
    EXPECT_FALSE(Detected());
}

TEST_F(DetectingTest, WithoutAnalyticsOrAdsTheChoicesStillWork) {
    // With neither analytics nor an ads controller present, both the too-slow result and the
    // button must still get through, and the menu must still be requested.
    fakes_.hasAnalytics = false;
    AdsManager::SetController(nullptr);
    PerformanceDetecting* d = MakeScene({{5}});
    Tick();
    tests_[0][0]->Report(10);
    EXPECT_NO_THROW(d->PlayAnyway());
    EXPECT_TRUE(fakes_.events.empty());
    EXPECT_TRUE(MenuRequested());
}

// ---- the menu's hand-over ----

class HandOverTest : public DetectingTest {
  protected:
    // The animation types are registered here because MakeMenu puts an Animator on the first
    // panel.
    void SetUp() override {
        DetectingTest::SetUp();
        engine::RegisterAnimTypes();
    }
    // The menu: a panel manager whose first panel is `firstPanel_`, and the hand-over object.
    LoadSceneController* MakeMenu() {
        // The batch stays open until the panel manager, the hand-over object and its loader are
        // all connected, so none of them is used half set up.
        Rt().BeginCreationBatch();
        firstPanel_ = engine::GameObject::Create("MainPanel");
        auto* animator = firstPanel_->AddComponent<engine::Animator>();
        panels_ = engine::GameObject::Create("MenuPanelManager")->AddComponent<MenuPanelManager>();
        panels_->FirstOpen = animator;
        engine::GameObject* go = engine::GameObject::Create("PerformanceDetectingManager");
        go->AddComponent<PerformanceDetectingManager>()->MenuPanelManager = panels_;
        // The loader sits on the same object as the hand-over component, which is given no other
        // reference to it here.
        auto* loader = go->AddComponent<LoadSceneController>();
        loader->SceneToLoad = DunorGame::GlobalComponent::Constants::Scenes::PerformanceDetecting;
        loader->Delay = 1000;
        Rt().EndCreationBatch();
        return loader;
    }
    engine::GameObject* firstPanel_ = nullptr;
    MenuPanelManager* panels_ = nullptr;
};

TEST_F(HandOverTest, TheFirstRunHidesTheMenuAndLoadsTheDetectionScene) {
    LoadSceneController* loader = MakeMenu();
    Tick();
    EXPECT_TRUE(loader->IsInvoking("DelayLoad"));
    EXPECT_FALSE(firstPanel_->ActiveSelf());
    // Hiding the panel is not enough: FirstOpen is cleared as well, so the panel manager has no
    // first panel left to open.
    EXPECT_EQ(panels_->FirstOpen.Get(), nullptr);
}

TEST_F(HandOverTest, OnceMeasuredTheMenuStays) {
    // Stored before the menu is built, because the decision falls within the first Tick.
    BaseProfile::StoreValue(true, "PerformanceDetected");
    LoadSceneController* loader = MakeMenu();
    Tick();
    EXPECT_FALSE(loader->IsInvoking("DelayLoad"));
    EXPECT_TRUE(firstPanel_->ActiveSelf());
    EXPECT_NE(panels_->FirstOpen.Get(), nullptr);
}

}  // namespace
