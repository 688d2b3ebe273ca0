// Character stats: the bounded counter and its display, regeneration, experience and levels, upgrade
// tables and the stored progress.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "game/characters/stats/CharacterStat.h"
#include "game/characters/stats/StatsManager.h"
#include "game/characters/stats/StatsProfile.h"
#include "tests/game/characters/CharacterFixture.h"

namespace characters_test {
namespace {

using DunorGame::Character::Stats::CharacterStat;
using DunorGame::Character::Stats::CharacterStatDisplay;
using DunorGame::Character::Stats::StatsList;
using DunorGame::Character::Stats::StatsManager;
using DunorGame::Character::Stats::StatsProfile;

// Remembers what the stat told it.
class DisplayProbe : public CharacterStatDisplay {
  public:
    std::vector<float> changes;
    int refreshes = 0;
    // Keeps every amount in order, so a test can tell no call from a call with 0.
    void OnChanged(float amount) override { changes.push_back(amount); }

  protected:
    void Refresh() override { ++refreshes; }
};

class StatsTest : public CharacterTest {
  protected:
    void SetUp() override {
        CharacterTest::SetUp();
        display = GameObject("Bar")->AddComponent<DisplayProbe>();
        stat.StatDisplay = display;
    }
    DisplayProbe* display = nullptr;
    CharacterStat stat;
};

// All three operations keep the value between 0 and the maximum. The display is told the amount
// asked for, not the part that fitted: 20 - 30 stops at 0, yet -30 is passed on.
TEST_F(StatsTest, ChangeAndSetAmountAddWithinBoundsAndOnlyChangeTellsTheAmount) {
    struct Case {
        const char* op;
        float start, max, amount, after;
        bool told;
    };
    // A negative maximum does not pull the value below 0: with a maximum of -10, 5 + 3 ends at 0,
    // not at -10. SetAmount adds like Change but stays silent, and Set replaces the value.
    const Case cases[] = {
        {"Change", 20, 100, -30, 0, true},     {"SetAmount", 20, 100, -30, 0, false},
        {"Change", 90, 100, 30, 100, true},    {"Set", 20, 100, 130, 100, false},
        {"Set", 20, 100, -5, 0, false},        {"Change", 5, -10, 3, 0, true},
        {"SetAmount", 40, 100, 25, 65, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.amount));
        stat.Max = c.max;
        stat.Current = c.start;
        display->changes.clear();
        // The display clamps to its own maximum. With 100 it can show each expected result in the
        // table, including the row whose stat has a negative maximum.
        display->max = 100;
        const std::string op = c.op;
        if (op == "Change") stat.Change(c.amount);
        if (op == "SetAmount") stat.SetAmount(c.amount);
        if (op == "Set") stat.Set(c.amount);
        EXPECT_FLOAT_EQ(stat.Current, c.after);
        EXPECT_FLOAT_EQ(display->current, c.after);
        EXPECT_EQ(display->changes, c.told ? std::vector<float>{c.amount} : std::vector<float>{});
    }
}

// A maximum of 0 means "keep the one you have", so 100 stays. The current value is stored as
// given, 150 over 100, and only the display cuts it.
TEST_F(StatsTest, SetupTakesOnlyAPositiveMaximumAndTheCurrentValueUnclamped) {
    stat.Max = 100;
    stat.Setup(150, 0);
    EXPECT_FLOAT_EQ(stat.Max, 100);
    EXPECT_FLOAT_EQ(stat.Current, 150);
    EXPECT_FLOAT_EQ(display->max, 100);
    EXPECT_FLOAT_EQ(display->current, 100) << "the display clamps what it shows";
    stat.Setup(10, 40);
    EXPECT_FLOAT_EQ(stat.Max, 40);
    EXPECT_FLOAT_EQ(display->max, 40);
    // Without arguments the stat is filled to its maximum, here from 10 to 40.
    stat.Setup();
    EXPECT_FLOAT_EQ(stat.Current, 40);
}

// One fixed step adds the rate times 0.02 s, so 5 per second gives 0.1. From 99.95 the first step
// reaches 100.05 because the bound is not applied to the step itself; the next step finds the
// value above the maximum and sets it to 100.
TEST_F(StatsTest, RegenerationOvershootsByLessThanAStepThenSnapsAndFollowsRateChanges) {
    stat.Max = 100;
    stat.Current = 99.95f;
    stat.RegenPerSecond = 5;
    EXPECT_NEAR(stat.RegenModifier(), 0.1f, 1e-6);
    stat.DoFixedUpdate();
    EXPECT_NEAR(stat.Current, 100.05f, 1e-4);
    const int refreshes = display->refreshes;
    stat.DoFixedUpdate();
    EXPECT_FLOAT_EQ(stat.Current, 100);
    EXPECT_EQ(display->refreshes, refreshes) << "snapping back does not refresh";

    stat.Current = 50;
    // The rate is written directly with no call after it, so the step has to work from the present
    // rate and not from an amount derived earlier.
    stat.RegenPerSecond = 0;
    stat.DoFixedUpdate();
    EXPECT_FLOAT_EQ(stat.Current, 50);
    stat.RegenPerSecond = -50;
    // The drain is 50 * 0.02 = 1 per step, which takes 0.5 to -0.5.
    stat.Current = 0.5f;
    stat.DoFixedUpdate();
    EXPECT_NEAR(stat.Current, -0.5f, 1e-5) << "a drain is not stopped at 0";
}

class ProgressTest : public CharacterTest {
  protected:
    void SetUp() override {
        CharacterTest::SetUp();
        button = GameObject("LevelUp");
        // Starts hidden, so a visible button later proves that the stats switched it on.
        button->SetActive(false);
        stats.LevelUpButton = button;
        // The tables must be in place before Init, which takes the stamina maximum from them.
        stats.upgradeValues = {{"Stamina", StatsList::Stamina, {100, 120, 140, 160, 180, 200}},
                               {"Scatter", StatsList::ScatterBullets, {1, 0.8f, 0.6f, 0.4f, 0.2f, 0}}};
        stats.Init();
    }
    StatsManager stats;
    engine::GameObject* button = nullptr;
};

// Stamina is 100, the first entry of its table, because the stored upgrade is 0. Its regeneration
// is a sixtieth of the maximum per second, so an empty bar fills in one minute.
TEST_F(ProgressTest, AFreshProfileStartsAtLevelOneWithOnePoint) {
    EXPECT_FLOAT_EQ(stats.level.Current, 1);
    EXPECT_EQ(stats.UpgradePoints, 1);
    EXPECT_FLOAT_EQ(stats.experience.Current, 0);
    EXPECT_FLOAT_EQ(stats.experience.Max, 1200);
    EXPECT_FLOAT_EQ(stats.money.Current, 0);
    EXPECT_FLOAT_EQ(stats.stamina.Max, 100);
    EXPECT_NEAR(stats.stamina.RegenPerSecond, 100.0f / 60, 1e-5);
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_EQ(StatsProfile::GetStat(StatsList::Health), 0);
    EXPECT_EQ(BaseProfile::GetValue<int>("Level"), 1) << "the first read stores the default";
}

// The requirement is 1000 times 1.2 to the power of the stored level. Level 0 gives the base of
// 1000, and level 3 gives 1000 * 1.728 = 1728.
TEST_F(ProgressTest, TheRequirementGrowsByAFifthPerLevel) {
    const float want[] = {1000, 1200, 1440, 1728, 2073.6f};
    for (int level = 0; level <= 4; ++level) {
        StatsProfile::SetLevel(level);
        EXPECT_NEAR(StatsProfile::ExpirienceForNextLevel(), want[level], 1e-2) << level;
    }
}

// Each level takes its own requirement off the total and the rest carries over: 1100 + 300 = 1400,
// less 1200, leaves 200 towards the 1440 of level 2.
TEST_F(ProgressTest, OneGainCanRaiseSeveralLevelsAndEachGrantsAPoint) {
    engine::LogCapture log;
    stats.AddExperience(1100);
    EXPECT_FLOAT_EQ(stats.experience.Current, 1100);
    stats.AddExperience(300);
    EXPECT_EQ(StatsProfile::Level(), 2);
    EXPECT_FLOAT_EQ(stats.experience.Current, 200);
    EXPECT_FLOAT_EQ(stats.experience.Max, 1440);
    EXPECT_EQ(stats.UpgradePoints, 2);
    EXPECT_TRUE(log.Contains("new lvl: 2"));

    // Level and experience are put back but the points are not, so the 2 earned above remain. 3000
    // - 1200 - 1440 = 360 passes two levels, which makes 4 points.
    StatsManager fresh;
    BaseProfile::StoreValue<int>(1, "Level");
    BaseProfile::StoreValue<float>(0, "Experience");
    fresh.Init();
    fresh.AddExperience(3000);
    EXPECT_EQ(StatsProfile::Level(), 3);
    EXPECT_NEAR(fresh.experience.Current, 360, 1e-3);
    EXPECT_NEAR(fresh.experience.Max, 1728, 1e-2);
    EXPECT_EQ(StatsProfile::UpgradePoints(), 4);
    EXPECT_EQ(BaseProfile::GetValue<int>("Experience"), 360);
}

// A NaN added to the total would stay there for good, and an infinite total would still be
// infinite after each requirement taken off, so such gains must be dropped before the sum.
TEST_F(ProgressTest, AGainThatIsNotAFiniteNumberChangesNothing) {
    stats.AddExperience(500);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        stats.AddExperience(bad);
        EXPECT_EQ(StatsProfile::Level(), 1);
        EXPECT_FLOAT_EQ(stats.experience.Current, 500);
    }
}

// The fraction lives only in the running manager. The store holds 26, so the .4 is gone once a new
// manager reads it after the restart.
TEST_F(ProgressTest, StoredExperienceReadsBackAsAWholeNumber) {
    stats.AddExperience(26.4f);
    EXPECT_FLOAT_EQ(stats.experience.Current, 26.4f);
    SaveCycle();
    Restart();
    StatsManager reloaded;
    reloaded.Init();
    EXPECT_FLOAT_EQ(reloaded.experience.Current, 26);
}

// With two tables for one stat the later one wins: stored level 2 gives 30, not the 140 of the
// table from SetUp. A level outside the table is moved to its nearest end, so 9 reads entry 5 and
// -3 reads entry 0.
TEST_F(ProgressTest, GetStatReadsTheLastTableAtTheStoredLevelKeptInsideTheTable) {
    struct Case {
        StatsList stat;
        int stored;
        float want;
    };
    stats.upgradeValues.push_back({"Stamina again", StatsList::Stamina, {10, 20, 30, 40, 50, 60}});
    for (const Case c :
         {Case{StatsList::Stamina, 2, 30}, Case{StatsList::Stamina, 9, 60}, Case{StatsList::Stamina, -3, 10},
          Case{StatsList::ScatterBullets, 4, 0.2f}, Case{StatsList::Health, 3, 0}}) {
        StatsProfile::SaveStat(c.stat, c.stored);
        EXPECT_FLOAT_EQ(stats.GetStat(c.stat), c.want) << static_cast<int>(c.stat) << " at " << c.stored;
    }
    // Health is still stored as 3 from the last row. An empty table has no nearest entry, so it
    // must give 0 like a missing one.
    stats.upgradeValues.push_back({"empty", StatsList::Health, {}});
    EXPECT_FLOAT_EQ(stats.GetStat(StatsList::Health), 0);
}

// The part of a loss that cannot be paid is forgotten: after 30 - 50 the balance is 0, and 75 more
// makes 75, not 55.
TEST_F(ProgressTest, MoneyNeverGoesBelowZeroAndIsStoredWhole) {
    stats.ChangeMoney(30);
    stats.ChangeMoney(-50);
    EXPECT_FLOAT_EQ(stats.money.Current, 0);
    EXPECT_EQ(BaseProfile::GetValue<int>("Money"), 0);
    stats.ChangeMoney(75);
    EXPECT_EQ(StatsProfile::Money(), 75);
}

TEST_F(ProgressTest, TheLevelUpButtonShowsWhilePointsRemain) {
    StatsProfile::SetUpgradePoints(0);
    stats.UpdateStats();
    EXPECT_FALSE(button->ActiveSelf());
    // Exactly the requirement of level 1 is enough for the next level, and its point brings the
    // button back.
    stats.AddExperience(1200);
    EXPECT_TRUE(button->ActiveSelf());
}

}  // namespace
}  // namespace characters_test
