#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/profile/BaseProfile.h"
#include "game/core/profile/BaseProfileExecutor.h"
#include "game/core/profile/DunorSerializier.h"
#include "tests/game/core/profile/ProfileFixture.h"

// The save path: the worker thread, the hand-over to the main thread and the faults it must not have.
// Runs under TSan.

using DunorGame::GlobalComponent::BaseProfile;
using DunorGame::GlobalComponent::BaseProfileExecutor;
using engine::LogCapture;
using engine::LogLevel;
using Game::GlobalComponent::MainThreadExecuter;
using Flags = std::map<std::string, bool>;

namespace {

using profile_test::ProfileTest;

struct TimerCase {
    int executors;
    float timeScale;
    int steps;
    int cycles;
};

class SaveTimer : public ProfileTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(SaveTimer, CyclesOnPhysicsStepsOfEveryExecutor) {
    const TimerCase& c = GetParam();
    BaseProfile::Reset();
    for (int i = 0; i < c.executors; ++i) GameObject("Profile")->AddComponent<BaseProfileExecutor>();
    EXPECT_TRUE(BaseProfileExecutor::awaken);
    engine::Time::SetTimeScale(c.timeScale);
    LogCapture log;
    Ticks(c.steps);
    Drain();
    EXPECT_EQ(log.Count("BaseProfile: saved 0 keys"), c.cycles);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Periods, SaveTimer,
                         ::testing::Values(TimerCase{1, 1.0f, 305, 3},  // steps 1, 151, 301: every 3 s
                                           TimerCase{2, 1.0f, 305, 5},  // twice as often beside a second one
                                           TimerCase{1, 0.0f, 305, 0}));  // no physics steps while paused

TEST_F(ProfileTest, EachCycleLogsTheKeysItWrote) {
    LogCapture log;
    BaseProfile::StoreValue(1, "A");
    BaseProfile::StoreValue(2, "B");
    BaseProfile::StoreValue(3, "A");  // changed twice within a cycle, written once
    SaveCycle();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "BaseProfile: saved 2 keys; 2 keys registered"));
    EXPECT_EQ(Stored("A"), R"({"$content":3,"$type":"System.Int32"})");
}

TEST_F(ProfileTest, WorkerSeesTheSnapshotNotLaterWrites) {
    BaseProfile::StoreValue(Flags{{"Intro", true}}, "QwestStatus");
    BaseProfile::SlowUpdate();
    BaseProfile::StoreValue(Flags{{"Intro", true}, {"Race", true}}, "QwestStatus");
    Drain();
    EXPECT_EQ(Stored("QwestStatus"), R"({"$type":"Map<String,Boolean>","Intro":true})");
    SaveCycle();
    EXPECT_EQ(Stored("QwestStatus"), R"({"$type":"Map<String,Boolean>","Intro":true,"Race":true})");
}

TEST_F(ProfileTest, SuccessiveCyclesLandInCycleOrderEvenWhenTheFirstIsLong) {
    for (int i = 0; i < 2000; ++i)
        BaseProfile::StoreValue(std::string(200, 'x'), "Filler" + std::to_string(i));
    BaseProfile::StoreValue(1, "Level");
    BaseProfile::SlowUpdate();
    BaseProfile::StoreValue(2, "Level");
    BaseProfile::SlowUpdate();
    MainThreadExecuter::Instance()->RunsPerFrame = 500;
    Drain();
    EXPECT_EQ(Stored("Level"), R"({"$content":2,"$type":"System.Int32"})");
}

TEST_F(ProfileTest, ClearValueWithdrawsAWriteStillOnItsWay) {
    BaseProfile::StoreValue(5, "Glock");
    BaseProfile::SlowUpdate();
    BaseProfile::WaitForSerialization();  // the write waits in the main-thread queue
    BaseProfile::ClearValue("Glock");
    Drain();
    EXPECT_FALSE(BaseProfile::HasKey("Glock"));
    Restart();
    EXPECT_FALSE(BaseProfile::HasValue("Glock"));
    EXPECT_EQ(BaseProfile::ResolveValue("Glock", 0), 0);
}

TEST_F(ProfileTest, KeyWrittenAgainAfterClearValueKeepsTheNewValue) {
    BaseProfile::StoreValue(5, "Glock");
    BaseProfile::SlowUpdate();
    BaseProfile::WaitForSerialization();
    BaseProfile::ClearValue("Glock");
    BaseProfile::StoreValue(6, "Glock");
    Drain();
    EXPECT_FALSE(BaseProfile::HasKey("Glock"));
    SaveCycle();
    Restart();
    EXPECT_EQ(BaseProfile::ResolveValue("Glock", 0), 6);
}

TEST_F(ProfileTest, ClearProfileDropsWritesStillOnTheirWay) {
    BaseProfile::StoreValue(5, "Money");
    BaseProfile::SlowUpdate();
    BaseProfile::WaitForSerialization();
    BaseProfile::ClearProfile();
    Drain();
    EXPECT_FALSE(BaseProfile::HasKey("Money"));
    EXPECT_EQ(RegistryCount(), 0);
}

TEST_F(ProfileTest, ValueThatCannotBeWrittenFailsItsCycleAndTheOtherKeysAreRetried) {
    BaseProfile::StoreValue(Flags{{"$bad", true}}, "QwestStatus");
    BaseProfile::StoreValue(1, "Level");
    LogCapture log;
    SaveCycle();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Serialization goes wrong"));
    EXPECT_FALSE(BaseProfile::HasKey("Level"));  // the failed cycle posted nothing
    EXPECT_EQ(RegistryCount(), 2);               // new keys are pushed on the main thread regardless
    SaveCycle();
    EXPECT_EQ(Stored("Level"), R"({"$content":1,"$type":"System.Int32"})");
    EXPECT_FALSE(BaseProfile::HasKey("QwestStatus"));  // retried only once written again
    BaseProfile::StoreValue(Flags{{"Intro", true}}, "QwestStatus");
    SaveCycle();
    EXPECT_TRUE(BaseProfile::HasKey("QwestStatus"));
}

TEST_F(ProfileTest, WithoutAnExecuterTheCycleFailsAndItsKeysWaitForTheNext) {
    engine::DestroyImmediate(engine::GameObject::Find("Executer"));
    BaseProfile::StoreValue(1, "Level");
    LogCapture log;
    SaveCycle();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Serialization goes wrong"));
    GameObject("Executer")->AddComponent<MainThreadExecuter>();
    SaveCycle();
    EXPECT_EQ(Stored("Level"), R"({"$content":1,"$type":"System.Int32"})");
}

TEST_F(ProfileTest, KeyWrittenBeforeTheLoadIsSkippedAndTheRestIsSaved) {
    BaseProfile::StoreValue(1, "Early");
    BaseProfile::Load();  // replaces the table; the key stays in the change list
    BaseProfile::StoreValue(2, "Late");
    LogCapture log;
    SaveCycle();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "BaseProfile: no value to save for key = Early"));
    EXPECT_EQ(Stored("Late"), R"({"$content":2,"$type":"System.Int32"})");
}

TEST_F(ProfileTest, MainThreadCycleWritesAndFlushesAtOnce) {
    BaseProfile::StoreValue(7, "Level");
    BaseProfile::MainThreadSerialize();
    EXPECT_EQ(MainThreadExecuter::QueuedCount(), 0u);
    Prefs().Reload();  // only what was flushed
    EXPECT_EQ(Stored("Level"), R"({"$content":7,"$type":"System.Int32"})");
    EXPECT_EQ(RegistryCount(), 1);
}

TEST_F(ProfileTest, MainThreadWorksWithTheSerializerWhileTheWorkerRuns) {
    for (int i = 0; i < 500; ++i)
        BaseProfile::StoreValue(Flags{{"Q" + std::to_string(i), true}}, "K" + std::to_string(i));
    BaseProfile::SlowUpdate();
    int read = 0;
    for (int i = 0; i < 200; ++i) {
        const std::string text =
            DunorGame::GlobalComponent::DunorSerializier::JSONSerialize(Flags{{"X", i % 2 == 0}});
        read += DunorGame::GlobalComponent::DunorSerializier::JSONDeserialize<Flags>(text).at("X") ? 1 : 0;
        BaseProfile::StoreValue(Flags{{"Changed", true}}, "K" + std::to_string(i));
    }
    EXPECT_EQ(read, 100);
    MainThreadExecuter::Instance()->RunsPerFrame = 1000;
    Drain();
    EXPECT_EQ(Stored("K499"), R"({"$type":"Map<String,Boolean>","Q499":true})");
    SaveCycle();
    EXPECT_EQ(Stored("K0"), R"({"$type":"Map<String,Boolean>","Changed":true})");
}

}  // namespace
