#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/AnyValue.h"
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
    for (int i = 0; i < c.steps; ++i) {
        BaseProfile::StoreValue(i, "Step");  // so that every cycle has one key to save
        Tick();
    }
    Drain();
    EXPECT_EQ(log.Count("BaseProfile: saved 1 keys"), c.cycles);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Periods, SaveTimer,
                         ::testing::Values(TimerCase{1, 1.0f, 305, 3},  // steps 1, 151, 301: every 3 s
                                           TimerCase{2, 1.0f, 305, 5},  // twice as often beside a second one
                                           TimerCase{1, 0.0f, 305, 0}));  // no physics steps while paused

// The game never waits for the worker or the writer: frames alone carry a cycle to the file.
TEST_F(ProfileTest, ACycleReachesTheFileWhileFramesRunWithoutWaiting) {
    BaseProfile::StoreValue(1234, "Money");
    BaseProfile::StoreValue(std::string("Rifle"), "Weapon");
    LogCapture log;
    BaseProfile::SlowUpdate();
    // A generous bound, so that a helper that never looks fails instead of hanging the suite.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (log.Count("BaseProfile: saved 2 keys") == 0 && std::chrono::steady_clock::now() < deadline) {
        Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(log.Count("BaseProfile: saved 2 keys"), 1);
    engine::PreferenceStore file(Prefs().Path());
    EXPECT_EQ(file.GetString("v1_3_Money", "<none>"), R"({"$content":1234,"$type":"System.Int32"})");
    EXPECT_NE(file.GetString("v1_3_Weapon", "<none>"), "<none>");
    EXPECT_EQ(file.GetInt("v1_3_SomeKeyLength", 0), 2);
}

TEST_F(ProfileTest, EachCycleLogsTheKeysItWrote) {
    LogCapture log;
    BaseProfile::StoreValue(1, "A");
    BaseProfile::StoreValue(2, "B");
    BaseProfile::StoreValue(3, "A");  // changed twice within a cycle, written once
    SaveCycle();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "BaseProfile: saved 2 keys; 2 keys registered"));
    EXPECT_EQ(Stored("A"), R"({"$content":3,"$type":"System.Int32"})");
}

TEST_F(ProfileTest, ACycleThatSavesNothingLogsNothing) {
    BaseProfile::StoreValue(1, "A");
    SaveCycle();
    LogCapture log;
    SaveCycle();
    BaseProfile::MainThreadSerialize();
    EXPECT_EQ(log.Count("BaseProfile: saved"), 0);
    BaseProfile::StoreValue(2, "A");
    SaveCycle();
    EXPECT_EQ(log.Count("BaseProfile: saved 1 keys; 1 keys registered"), 1);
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

// The main-thread save is the newest cycle: a write of an older cycle still waiting in the queue, or
// still with the worker, must not land over it.
class MainThreadSaveAfterAQueuedCycle : public ProfileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MainThreadSaveAfterAQueuedCycle, KeepsTheNewerValue) {
    BaseProfile::StoreValue(1, "Level");
    BaseProfile::SlowUpdate();
    if (GetParam()) BaseProfile::WaitForSerialization();  // the old write waits in the main-thread queue
    BaseProfile::StoreValue(2, "Level");
    BaseProfile::MainThreadSerialize();
    Drain();
    EXPECT_EQ(Stored("Level"), R"({"$content":2,"$type":"System.Int32"})");
    Restart();
    EXPECT_EQ(BaseProfile::ResolveValue("Level", 0), 2);
}

INSTANTIATE_TEST_SUITE_P(WorkerDoneOrNot, MainThreadSaveAfterAQueuedCycle, ::testing::Bool());

struct Unregistered : engine::Record {};

// The three ways a value reaches the store: JSON on the worker, JSON of a record on the main thread
// before the worker posts it, and the whole cycle on the main thread.
enum class SavePath { Worker, Record, MainThread };

class UnwritableValue : public ProfileTest, public ::testing::WithParamInterface<SavePath> {
  protected:
    void StoreUnwritable() {
        if (GetParam() == SavePath::Record)
            BaseProfile::StoreValue(engine::AnyValue::FromRecord(std::make_shared<Unregistered>()),
                                    "QwestStatus");
        else
            BaseProfile::StoreValue(Flags{{"$bad", true}}, "QwestStatus");
    }
    void Cycle() {
        if (GetParam() == SavePath::MainThread)
            BaseProfile::MainThreadSerialize();
        else
            SaveCycle();
    }
};

TEST_P(UnwritableValue, IsRetriedUpToTheLimitWhileTheRestIsSaved) {
    StoreUnwritable();
    BaseProfile::StoreValue(1, "Level");
    LogCapture log;
    Cycle();
    EXPECT_EQ(log.Count("Serialization goes wrong"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "BaseProfile: cannot write the value of key = QwestStatus (attempt 1 of 3)"));
    EXPECT_EQ(Stored("Level"), R"({"$content":1,"$type":"System.Int32"})");
    EXPECT_FALSE(BaseProfile::HasKey("QwestStatus"));
    EXPECT_EQ(RegistryCount(), 2);

    Cycle();
    Cycle();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "key = QwestStatus (attempt 3 of 3)"));
    EXPECT_EQ(log.Count("Serialization goes wrong"), 3);
    Cycle();
    Cycle();
    EXPECT_EQ(log.Count("BaseProfile: cannot write the value of key = QwestStatus"), 3);
    EXPECT_EQ(log.Count("BaseProfile: gave up writing the value of key = QwestStatus after 3 attempts"), 1);
    EXPECT_TRUE(BaseProfile::HasValue("QwestStatus"));  // the player's value stays in memory

    // Written again, the key gets its attempts afresh; a value that can be written lands.
    StoreUnwritable();
    Cycle();
    EXPECT_EQ(log.Count("(attempt 1 of 3)"), 2);
    BaseProfile::StoreValue(Flags{{"Intro", true}}, "QwestStatus");
    Cycle();
    EXPECT_EQ(Stored("QwestStatus"), R"({"$type":"Map<String,Boolean>","Intro":true})");
    Cycle();
    EXPECT_EQ(log.Count("BaseProfile: cannot write"), 4);
}

INSTANTIATE_TEST_SUITE_P(Paths, UnwritableValue,
                         ::testing::Values(SavePath::Worker, SavePath::Record, SavePath::MainThread));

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

// A key listed as changed before the load and touched after it: written again, it is saved once with
// its new value; cleared, it leaves the list; written again and then cleared, nothing is saved.
TEST_F(ProfileTest, KeyWrittenBeforeTheLoadAndTouchedAfterItIsListedOnce) {
    struct Case {
        const char* name;
        bool writeAgain, clear;
        const char* stored;
    };
    const Case cases[] = {
        {"written again", true, false, R"({"$content":5,"$type":"System.Int32"})"},
        {"cleared", false, true, "<none>"},
        {"written again, then cleared", true, true, "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseProfile::Reset();
        Prefs().DeleteAll();
        BaseProfile::Load();
        BaseProfile::StoreValue(1, "Early");
        BaseProfile::Load();
        if (c.writeAgain) BaseProfile::StoreValue(5, "Early");
        if (c.clear) BaseProfile::ClearValue("Early");
        EXPECT_EQ(BaseProfile::ListOfChanges(),
                  c.clear ? std::vector<std::string>{} : std::vector<std::string>{"Early"});
        LogCapture log;
        SaveCycle();
        EXPECT_FALSE(log.Contains(LogLevel::Warning, "no value to save"));
        EXPECT_EQ(Stored("Early"), c.stored);
    }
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
