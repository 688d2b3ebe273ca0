// Factions: the relation table, the player's relation values, crimes and police recovery on the HUD
// sliders, and the stored relations.
#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "tests/game/characters/CharacterFixture.h"

namespace characters_test {
namespace {

// Drives crimes, attacks, lookups and saves through a FactionsManager and reads back values,
// relations, sliders and stored data. AddFactions builds the manager the tests use as factions,
// with the police friendly to civilians and the mafia and hostile to the gang. Reload replaces
// that manager on the same profile, so a value seen afterwards came from storage or from the
// default list. Each build also makes new sliders, so stars and points belong to the newest
// manager.
class FactionsTest : public CharacterTest {
  protected:
    FactionsManager* AddFactions() override {
        engine::GameObject* go = GameObject("Factions");
        // The object stays inactive while its component is added and filled in. Activation at the
        // end starts the manager with its sliders and both lists in place; on an active object it
        // would wake with them empty.
        go->SetActive(false);
        stars = GameObject("Stars")->AddComponent<engine::Slider>();
        points = GameObject("Points")->AddComponent<engine::Slider>();
        auto* f = go->AddComponent<FactionsManager>();
        f->CopRelationSlider = stars;
        f->CopRelationSubSlider = points;
        f->NpcRelationsList = {{Faction::Civilian, Faction::Police, Relations::Friendly},
                               {Faction::Police, Faction::Gang, Relations::Hostile},
                               {Faction::Police, Faction::Mafia, Relations::Friendly}};
        f->PlayerDefaultRelations = {{Faction::Police, 0}, {Faction::Gang, -5}, {Faction::Mafia, 10}};
        go->SetActive(true);
        return f;
    }
    // A fresh scene load on the current profile.
    FactionsManager* Reload() {
        engine::Destroy(factions->GetGameObject());
        // Destroy takes effect at the end of the frame, so the Tick lets the old manager go before
        // its successor registers as the instance.
        Tick();
        factions = AddFactions();
        return factions;
    }
    // The added 0.5 rounds to the nearest step. Without it, 19.5 s could come out as 974 steps
    // instead of 975 when the division falls just short.
    void Seconds(float s) { Ticks(static_cast<int>(s / 0.02f + 0.5f)); }

    engine::Slider* stars = nullptr;
    engine::Slider* points = nullptr;
};

TEST_F(FactionsTest, CrimesLowerThePoliceRelationDownToHostileOnTheSliders) {
    EXPECT_FLOAT_EQ(stars->MaxValue(), 5);
    EXPECT_FLOAT_EQ(points->MaxValue(), 20);
    struct Step {
        int crimes;  // in total
        float police;
        float stars;
    };
    int done = 0;
    for (const Step s : {Step{1, -1, 0}, Step{4, -4, 1}, Step{20, -20, 5}, Step{21, -20, 5}}) {
        // The counter done carries over between rows, so the rows add 1, 3, 16 and 1 crimes. Each
        // costs a point until -20, and a star stands for four whole points: 1 point shows none, 4
        // show one and 20 show five.
        for (; done < s.crimes; ++done) factions->CommitedACrime();
        EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), s.police) << s.crimes;
        EXPECT_FLOAT_EQ(points->Value(), -s.police) << s.crimes;
        EXPECT_FLOAT_EQ(stars->Value(), s.stars) << s.crimes;
    }
    EXPECT_EQ(factions->GetPlayerRelations(Faction::Police), Relations::Hostile);
    EXPECT_FLOAT_EQ(factions->LastCrimeTime(), engine::Time::GameTime())
        << "the 21st crime restarts the wait";
}

TEST_F(FactionsTest, ThePoliceRecoverHalfAPointASecondTwentySecondsAfterTheLastCrime) {
    for (int i = 0; i < 20; ++i) factions->CommitedACrime();
    Seconds(19.5f);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), -20);
    // This reaches 29.5 s after the crimes, so 9.5 s of recovery at half a point a second give
    // 4.75 points, or about -15.25. The bounds allow for recovery that moves in steps.
    Seconds(10);
    const float after30 = factions->GetPlayerRelationsValue(Faction::Police);
    EXPECT_GE(after30, -16.5f);
    EXPECT_LE(after30, -15.0f);
    // Twenty points need 40 s of recovery, complete about 60 s after the crimes. At 69.5 s there
    // is time to spare, which would show a value that ran past 0.
    Seconds(40);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), 0) << "recovery stops at 0";
    EXPECT_FLOAT_EQ(stars->Value(), 0);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Mafia), 10)
        << "the police's friends came back too";
}

TEST_F(FactionsTest, APersonFriendlyToThePoliceCountsOnceUntilItGoesBackToThePool) {
    engine::GameObject* tpl = Template("Pedestrian");
    tpl->AddComponent<HitEntity>()->Faction = Faction::Civilian;
    HitEntity* walker = pool->GetFromPool(tpl)->GetComponent<HitEntity>();
    HitEntity* thug = Entity("Thug", Faction::Gang);
    for (int i = 0; i < 3; ++i) factions->PlayerAttackHuman(walker);
    // The gang is hostile to the police, so this attack costs nothing. The single point lost comes
    // from the walker, whose second and third hits are ignored.
    factions->PlayerAttackHuman(thug);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), -1);
    pool->ReturnToPool(walker->GetGameObject());
    // The pool may hand out the very same object. It counts as a new person because its return to
    // the pool cleared the record of the earlier attack.
    HitEntity* again = pool->GetFromPool(tpl)->GetComponent<HitEntity>();
    factions->PlayerAttackHuman(again);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), -2);
}

TEST_F(FactionsTest, RelationsComeFromTheTableInEitherOrderAndUnknownOnesAreAdded) {
    const size_t table = factions->NpcRelationsList.size();
    EXPECT_EQ(factions->GetRelations(Faction::Gang, Faction::Police), Relations::Hostile);
    EXPECT_EQ(factions->GetRelations(Faction::Yakuza, Faction::Gang), Relations::Neutral);
    EXPECT_EQ(factions->NpcRelationsList.size(), table + 1);
    // The pair added by the lookup above is found with its sides swapped, so the table does not
    // grow a second time.
    EXPECT_EQ(factions->GetRelations(Faction::Gang, Faction::Yakuza), Relations::Neutral);
    EXPECT_EQ(factions->NpcRelationsList.size(), table + 1);
    EXPECT_EQ(factions->GetRelations(Faction::NoneFaction, Faction::Player), Relations::Neutral);
    EXPECT_EQ(factions->GetRelations(Faction::Player, Faction::Gang), Relations::Neutral);
    // The number is a change and not a new value: the default -5 becomes -20, which is hostile and
    // normalizes to -1. At -5 the gang was still neutral.
    factions->ChangePlayerRelations(Faction::Gang, -15.0f);
    EXPECT_EQ(factions->GetRelations(Faction::Gang, Faction::Player), Relations::Hostile);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Rednecks), 0);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationNormalized(Faction::Gang), -1);
    factions->ChangePlayerRelations(Faction::Police, 8.0f);
    EXPECT_FLOAT_EQ(stars->Value(), 2) << "the sliders show the magnitude";
    factions->ChangeFriendlyFactionsRelation(Faction::Police, Relations::Hostile);
    EXPECT_EQ(factions->GetPlayerRelations(Faction::Civilian), Relations::Hostile);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), 8) << "the root is not changed";
}

TEST_F(FactionsTest, SavedRelationsSurviveARestartExceptPoliceAndCivilians) {
    // The default -5 falls to -30. After the restart only the stored value can give -30, since the
    // default list would give -5.
    factions->ChangePlayerRelations(Faction::Gang, -25.0f);
    factions->ChangePlayerRelations(Faction::Police, -7.0f);
    factions->SavePlayerRelations();
    SaveCycle();
    Restart();
    Reload();
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Gang), -30);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), 0) << "from the defaults";
}

TEST_F(FactionsTest, LoadingSkipsIgnoredFactionsAndReadsTheCommonLength) {
    // Three faction ids stand against two values, so the third id has no value and must be left
    // out.
    BaseProfile::StoreArray(std::vector<int>{3, 4, 8}, FactionsManager::PlayerRelationsFactionsArrayName);
    BaseProfile::StoreArray(std::vector<float>{-30, -10}, FactionsManager::PlayerRelationsValuesArrayName);
    Reload();
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Gang), -30);
    EXPECT_EQ(factions->GetPlayerRelations(Faction::Gang), Relations::Hostile);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), 0);
    const auto& list = factions->PlayerRelationsList();
    // The list is searched directly because a value query answers 0 for a faction without an
    // entry, which would hide whether one was created.
    EXPECT_TRUE(std::none_of(list.begin(), list.end(),
                             [](const auto& r) { return r.NpcFaction == Faction::Yakuza; }));
}

TEST_F(FactionsTest, CrimesAgainstThePoliceFriendsAreNeverSaved) {
    for (int i = 0; i < 5; ++i) factions->CommitedACrime();
    // Five crimes took the mafia from 10 to 5 along with the police. The reward makes it 8 now,
    // but the save leaves out the crimes' share, so 10 + 3 = 13 comes back.
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Mafia), 5);
    factions->ChangePlayerRelations(Faction::Mafia, 3.0f);  // a quest reward is a real change
    factions->SavePlayerRelations();
    SaveCycle();
    Restart();
    Reload();
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Mafia), 13);
}

TEST_F(FactionsTest, ItsAccessorFailsWithoutAManager) {
    engine::Destroy(factions->GetGameObject());
    Tick();
    EXPECT_FALSE(FactionsManager::HasInstance());
    try {
        // The exception is caught by hand so that its text can be compared. FAIL covers the case
        // in which the accessor returns normally.
        FactionsManager::Instance();
        FAIL();
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "FactionsManager is not initialized");
    }
}

}  // namespace
}  // namespace characters_test
