// Kill counting into the overall and weapon combos, the kill window, the HUD meter, and the special
// weapons' controllers with their triggers and finishers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "game/characters/death/PlayerDieManager.h"
#include "game/core/quality/QualityManager.h"
#include "game/vehicles/status/VehicleStatus.h"
#include "tests/game/weapons/combos/ComboFixture.h"

namespace combos_test {
namespace {

// 90 / 5 is 18, and the factor 2 makes it 36. 90 / 4 is 22.5, but the window is the whole number
// 22. A count of 0 or -2 gives the full 90, so neither a division by zero nor a negative window
// comes out.
TEST(ComboWindow, NinetyDividedByThePedestrianCountTimesTheFactor) {
    struct Case {
        int count;
        float mult;
        float window;
    };
    const Case cases[] = {{5, 1, 18}, {4, 1, 22}, {3, 1, 30}, {10, 1, 9},
                          {5, 2, 36}, {0, 1, 90}, {-2, 1, 90}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ComboManager::AutoWindow(c.count, c.mult), c.window) << c.count << " x" << c.mult;
}

// The count is stored before the second manager is activated, because the window is worked out at
// its start-up: 90 / 4 gives 22, as in the table above. The fixture's manager has
// AutoCalculateMaxTime off and keeps its 3 s.
TEST_F(ComboTest, TheAutomaticWindowComesFromTheStoredPedestrianCount) {
    DunorGame::GlobalComponent::Quality::QualityManager::StoreCountPedestrians(4);
    engine::GameObject* go = GameObject("Second");
    go->SetActive(false);
    auto* second = go->AddComponent<ComboManager>();
    // Checked while the object is still inactive, so this is the field's default value and not
    // something start-up set.
    EXPECT_TRUE(second->AutoCalculateMaxTime);
    go->SetActive(true);
    Tick();
    EXPECT_FLOAT_EQ(second->MaxTimeBetweenKills, 22);
    EXPECT_FLOAT_EQ(second->MaxTimeInForce(), 22);
    EXPECT_FLOAT_EQ(manager->MaxTimeInForce(), 3) << "the fixture's window is fixed";
}

// One kill at the absolute clock time `at`, in seconds, with the two multipliers expected right
// after it. Times in a case must rise, since RunTo cannot go back.
struct KillAt {
    float at;
    bool withBat;
    int overall;
    int weapon;
};
// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct TimingCase {
    const char* name;
    std::vector<KillAt> kills;
};

// The 3 s window is counted from the last kill, not from the first. Kills at 1, 2 and 4.5 reach x3
// although 3.5 s lie between the first and the last, while the gap from 2 to 5.5 starts again at
// 1. In the alternating case the rifle's kill at 3 reads 1 and not 2: a weapon combo broken by
// another weapon is not taken up again, while the overall combo runs on to 4.
const TimingCase kTimings[] = {
    {"quick_kills_one_weapon", {{1, false, 1, 1}, {2, false, 2, 2}, {4.5f, false, 3, 3}}},
    {"a_pause_longer_than_the_window_starts_again",
     {{1, false, 1, 1}, {2, false, 2, 2}, {5.5f, false, 1, 1}}},
    {"alternating_weapons", {{1, false, 1, 1}, {2, true, 2, 1}, {3, false, 3, 1}, {4, false, 4, 2}}},
    {"just_inside_and_just_outside", {{1, false, 1, 1}, {3.9f, false, 2, 2}, {6.95f, true, 1, 1}}},
    {"weapon_change_after_a_pause", {{1, true, 1, 1}, {8, false, 1, 1}, {9, false, 2, 2}}},
};

class ComboTiming : public ComboTest, public ::testing::WithParamInterface<TimingCase> {};

// Each kill is checked twice: through the manager's state straight after it, and through the
// numbers the two events carried.
TEST_P(ComboTiming, MultipliersAfterEachKill) {
    std::vector<int> overallSeen, weaponSeen;
    // The events pass the combo by reference, so the multiplier is copied out at once; a later
    // kill may change what the reference shows.
    manager->OverallComboEvent.Add([&](ComboInfo& c) { overallSeen.push_back(c.ComboMultiplier); });
    manager->WeaponComboEvent.Add([&](ComboInfo& c) { weaponSeen.push_back(c.ComboMultiplier); });
    for (const KillAt& k : GetParam().kills) {
        RunTo(k.at);
        // The two pointers have different types, so one is cast to the common base to give the
        // conditional a single type.
        Use(k.withBat ? static_cast<DunorGame::Weapon::Weapon*>(bat) : rifle);
        HitEntity* victim = Kill();
        EXPECT_EQ(manager->OverallComboInfo().ComboMultiplier, k.overall) << "at " << k.at;
        EXPECT_EQ(manager->WeaponComboInfo().ComboMultiplier, k.weapon) << "at " << k.at;
        EXPECT_EQ(manager->WeaponComboInfo().WeaponNameInList,
                  k.withBat ? WeaponNameList::Bat : WeaponNameList::M4A1);
        EXPECT_EQ(manager->WeaponComboInfo().LastVictim.Get(), victim);
        EXPECT_EQ(manager->OverallComboInfo().LastVictim.Get(), victim);
        // A kill refills the window completely, whatever was left of it.
        EXPECT_NEAR(manager->TimeLeft(), 3, 1e-4f);
    }
    // Equal sizes mean one event per kill. In the cases with a long pause they also show that a
    // combo running out raises none. ASSERT, because the loop below uses the same index for both
    // lists.
    ASSERT_EQ(overallSeen.size(), GetParam().kills.size());
    ASSERT_EQ(weaponSeen.size(), GetParam().kills.size());
    for (size_t i = 0; i < weaponSeen.size(); ++i) {
        EXPECT_EQ(overallSeen[i], GetParam().kills[i].overall);
        EXPECT_EQ(weaponSeen[i], GetParam().kills[i].weapon);
    }
    // Once the window has passed, both combos read 0 and keep their weapon and victim.
    RunTo(GetParam().kills.back().at + 3.1f);
    EXPECT_EQ(manager->OverallComboInfo().ComboMultiplier, 0);
    EXPECT_EQ(manager->WeaponComboInfo().ComboMultiplier, 0);
    EXPECT_NE(manager->WeaponComboInfo().LastVictim.Get(), nullptr);
}

// Names each case after its table row, so a failure reads "quick_kills_one_weapon" and not a bare
// index.
INSTANTIATE_TEST_SUITE_P(Table, ComboTiming, ::testing::ValuesIn(kTimings),
                         [](const auto& info) { return std::string(info.param.name); });

// The capture begins after the rifle's controller has started, so it holds what is logged from
// RunTo on. The third text says "with" where the second says "by", so neither of the first two
// messages can satisfy it.
TEST_F(ComboTest, DebugLogsNameTheVictimTheCombosAndTheWeapon) {
    manager->DebugLog = true;
    SpecialWeaponComboController* c = Controller(rifle, {});
    c->DebugLog = true;
    engine::LogCapture log;
    RunTo(1);
    HitEntity* victim = Kill();
    const std::string name = victim->GetGameObject()->GetName();
    EXPECT_TRUE(log.Contains(name + " killed. X1 overallCOMBO by M4A1"));
    EXPECT_TRUE(log.Contains(name + " killed. X1 weaponCOMBO by M4A1"));
    EXPECT_TRUE(log.Contains("X1 weaponCOMBO with M4A1!"));
    // A controller on an object without a weapon says so, and hides the meter on every combo.
    engine::GameObject* bare = GameObject("Bare");
    bare->AddComponent<SpecialWeaponComboController>();
    // The controller without a weapon reports it during its start-up frame. The Russian text says
    // that no combo weapon was set, and it must match the logged spelling exactly.
    Tick();
    EXPECT_TRUE(log.Contains("Не выставленно комбо-оружие"));
    Tick();
    Kill();
    EXPECT_TRUE(MeterShown()) << "its hide came within the guard after the rifle's show";
}

// The kill at 1 keeps the combo open until 4. Had the car at 3.5 renewed the window, it would last
// until 6.5 and the kill at 4.5 would read 2; it reads 1.
TEST_F(ComboTest, VehicleKillsNeitherCountNorExtendTheWindow) {
    int events = 0;
    manager->OverallComboEvent.Add([&](ComboInfo&) { ++events; });
    RunTo(1);
    Kill();
    RunTo(3.5f);
    engine::GameObject* car = GameObject("Car");
    auto* status = car->AddComponent<DunorGame::Vehicle::VehicleStatus>();
    // The vehicle's status goes straight to the manager's counting method, so no vehicle has to be
    // destroyed for this.
    manager->ComboCount(status);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(manager->OverallComboInfo().ComboMultiplier, 1);
    RunTo(4.5f);
    Kill();
    EXPECT_EQ(manager->OverallComboInfo().ComboMultiplier, 1) << "the car did not keep the combo alive";
}

// The weapon multiplier still rises to 2 in the vehicle; what is left out is the event. Whatever
// listens to WeaponComboEvent, such as a trigger or the meter, is therefore not told of that kill.
TEST_F(ComboTest, KillsInAVehicleCountOverallButRaiseNoWeaponCombo) {
    int weaponEvents = 0;
    manager->WeaponComboEvent.Add([&](ComboInfo&) { ++weaponEvents; });
    RunTo(1);
    Kill();
    hub->inVehicle = true;
    Kill();
    EXPECT_EQ(manager->OverallComboInfo().ComboMultiplier, 2);
    EXPECT_EQ(manager->WeaponComboInfo().ComboMultiplier, 2);
    EXPECT_EQ(weaponEvents, 1);
}

TEST_F(ComboTest, AKillByTheSuperKickCountsUnderAbility) {
    RunTo(1);
    Kill();
    HitEntity* victim = Entity("Kicked", Faction::Gang);
    // The mark is set before the hit because the kill is counted while OnHit runs. It outweighs
    // the weapon in use, which is still the rifle. Ability differs from M4A1, so the weapon combo
    // restarts at 1 while the overall one goes to 2.
    victim->KilledByAbillity = WeaponNameList::Ability;
    victim->OnHit(characters_test::DamageType::Collision, player, 10000, Vector3::Zero(), Vector3::Forward());
    EXPECT_EQ(manager->WeaponComboInfo().WeaponNameInList, WeaponNameList::Ability);
    EXPECT_EQ(manager->WeaponComboInfo().ComboMultiplier, 1);
    EXPECT_EQ(manager->OverallComboInfo().ComboMultiplier, 2);
}

// The text changes when a kill shows the meter, while the slider follows the time left as a share
// of the window, from 1 down to 0.
TEST_F(ComboTest, TheMeterShowsTheComboAndCountsTheWindowDown) {
    Controller(rifle, {});
    rifle->Name = "Rifle";
    RunTo(1);
    // The text object may be active before the first kill, so this fails only if it is shown with
    // a combo text in it.
    EXPECT_FALSE(MeterShown() && meterText->text.find("COMBO") != std::string::npos);
    Kill();
    // A second show within the 0.01 s guard is ignored, so the next kill comes a frame later.
    Kill();
    // The second kill was counted but its show was ignored, so the text still says X1 while the
    // combo stands at 2. That is why the next text jumps to X3.
    EXPECT_EQ(meterText->text, "X1 COMBO with Rifle");
    Tick();
    Kill();
    EXPECT_TRUE(MeterShown());
    EXPECT_TRUE(meterSlider->GetGameObject()->ActiveSelf());
    EXPECT_EQ(meterText->text, "X3 COMBO with Rifle");
    Tick();
    EXPECT_NEAR(meterSlider->Value(), 1, 0.02f);
    // The last kill came at about 1.02, so at 2.5 about 1.52 s of the 3 are left, which is 0.507
    // and within the tolerance. The window ends near 4.02, just before the check at 4.1.
    RunTo(2.5f);
    EXPECT_NEAR(meterSlider->Value(), 0.5f, 0.02f);
    RunTo(4.1f);
    EXPECT_FALSE(MeterShown()) << "hidden once the window has run out";
    EXPECT_FALSE(meterSlider->GetGameObject()->ActiveSelf());
    // Without a name the weapon's member name is shown.
    rifle->Name.clear();
    Kill();
    EXPECT_EQ(meterText->text, "X1 COMBO with M4A1");
}

// Each controller hears every weapon combo: the one on the killing weapon shows the meter and the
// others hide it. A hide at the same clock reading as the show falls within the guard and is
// ignored.
TEST_F(ComboTest, TheMeterStaysVisibleThroughSeveralControllersAnsweringOneKill) {
    // The bat's controller hears the rifle's combo right after the rifle's own showed it.
    Controller(rifle, {});
    Controller(bat, {});
    RunTo(1);
    Kill();
    EXPECT_TRUE(MeterShown());
    EXPECT_EQ(meterText->text, "X1 COMBO with M4A1");
    // A kill with a weapon no controller owns hides it.
    RunTo(1.5f);
    // Neither controller sits on this weapon, so both answer with a hide. Half a second has passed
    // since the last show, so the guard no longer holds it back.
    auto* knife = Held<DunorGame::Weapon::MeleeWeapon>("Knife", WeaponNameList::Knife, 30);
    Use(knife);
    Kill();
    EXPECT_FALSE(MeterShown());
}

// The death is reported by a direct call; the next test sends it through the event. Half a second
// passes first, so the hide is not lost to the guard.
TEST_F(ComboTest, ThePlayersDeathHidesTheMeterAndResetsTheWeaponCombo) {
    Controller(rifle, {});
    RunTo(1);
    Kill();
    Kill();
    RunTo(1.5f);
    manager->OnPlayerDie(1.5f);
    EXPECT_FALSE(MeterShown());
    EXPECT_EQ(manager->WeaponComboInfo().ComboMultiplier, 0);
    EXPECT_EQ(manager->WeaponComboInfo().WeaponNameInList, WeaponNameList::None);
    Kill();
    EXPECT_EQ(manager->WeaponComboInfo().ComboMultiplier, 1);
    // Two kills at 1 and one at 1.5 make 3, as the death neither cleared the overall combo nor
    // closed its window.
    EXPECT_EQ(manager->OverallComboInfo().ComboMultiplier, 3) << "the overall combo goes on";
}

// The fixture's manager started before there was a PlayerDieManager, so the checks read a second
// manager that starts after it. The frame run inside Controller starts that manager as well,
// before the kill it has to count.
TEST_F(ComboTest, ThePlayerDiedEventReachesTheManagerAndTheControllers) {
    auto* deaths = GameObject("Deaths")->AddComponent<DunorGame::Character::PlayerDieManager>();
    engine::GameObject* go = GameObject("Listening");
    go->SetActive(false);
    auto* listening = go->AddComponent<ComboManager>();
    listening->AutoCalculateMaxTime = false;
    go->SetActive(true);
    auto* damage = Boost<DunorGame::Weapon::DamageBurstCombo>(rifle);
    Controller(rifle, {{0, {damage}}});
    RunTo(1);
    Kill();
    // A boost that is not running has a startEffectTime of 0. These two ASSERTs make sure there is
    // something to reset before the event is sent.
    ASSERT_GT(damage->startEffectTime, 0);
    ASSERT_EQ(listening->WeaponComboInfo().ComboMultiplier, 1);
    deaths->PlayerDiedEvent.Invoke(1);
    EXPECT_EQ(damage->startEffectTime, 0);
    EXPECT_FLOAT_EQ(rifle->Damage, 20);
    EXPECT_EQ(listening->WeaponComboInfo().ComboMultiplier, 0);
    EXPECT_EQ(listening->WeaponComboInfo().WeaponNameInList, WeaponNameList::None);
}

// The trigger at 0 is met from the first kill on and answers each further one, while the one at 3
// waits for the third. The three kills share a frame, so no time passes between the steps.
TEST_F(ComboTest, TriggersFireAtTheirMultipliersInOrder) {
    auto* damage = Boost<DunorGame::Weapon::DamageBurstCombo>(rifle);
    auto* heal = Boost<DunorGame::Weapon::HPRegenCombo>(rifle);
    Controller(rifle, {{0, {damage}}, {3, {heal}}});
    RunTo(1);
    player->Health.Current = 10;
    Kill();
    EXPECT_NEAR(rifle->Damage, 20 * 1.05f, 1e-4f);
    EXPECT_FLOAT_EQ(player->Health.Current, 10) << "the heal waits for x3";
    Kill();
    // The boost adds 5% of the base damage per kill and does not compound: the second gives 22,
    // where 21 x 1.05 would give 22.05 and miss the tolerance.
    EXPECT_NEAR(rifle->Damage, 20 * 1.10f, 1e-4f);
    Kill();
    // The heal is 15% of the maximum of 100, so 10 becomes 25. Health was lowered first to leave
    // room for it.
    EXPECT_NEAR(player->Health.Current, 10 + 0.15f * 100, 1e-3f);
    // Another weapon's combo starts nothing here.
    Use(bat);
    Kill();
    EXPECT_NEAR(rifle->Damage, 20 * 1.15f, 1e-4f) << "unchanged";
}

// The finisher starts at 1 and lasts 4 s, so the controller stays suspended until 5, the value
// expected in stopCDTime. Order within a trigger matters: a finisher stops the boosts started
// before it, but not those listed after it.
TEST_F(ComboTest, AFinisherStopsEarlierBoostsAndSuspendsTheControllerForItsDuration) {
    auto* damage = Boost<DunorGame::Weapon::DamageBurstCombo>(rifle);
    auto* rage = Boost<DunorGame::Weapon::EnrageCombo>(rifle);
    rage->IsFinisher = true;
    rage->effectDuration = 4;
    auto* speed = Boost<DunorGame::Weapon::SpeedBurstCombo>(rifle);
    SpecialWeaponComboController* c = Controller(rifle, {{0, {damage}}, {2, {rage, speed}}});
    RunTo(1);
    Kill();
    EXPECT_NEAR(rifle->Damage, 21, 1e-4f);
    // At the second kill the damage returns to 20 and is then tripled to 60. Tripling a damage
    // that was still boosted would give at least 63.
    Kill();
    // The damage boost was stopped by the finisher, which then took the unboosted damage x3; the speed
    // boost after it still started.
    EXPECT_NEAR(rifle->Damage, 60, 1e-4f);
    EXPECT_EQ(damage->startEffectTime, 0);
    EXPECT_TRUE(rage->effectIsAvtive);
    EXPECT_GT(speed->startEffectTime, 0);
    EXPECT_FALSE(c->comboAllowed);
    EXPECT_NEAR(c->stopCDTime, 5, 1e-3f);
    // Kills while suspended hide the meter and start nothing.
    RunTo(2);
    Kill();
    EXPECT_FALSE(MeterShown());
    EXPECT_EQ(damage->startEffectTime, 0);
    RunTo(4.9f);
    // Checked 0.1 s before and 0.05 s after the end at 5, with frames of 0.02 s between, so the
    // release happens in time and not early.
    EXPECT_FALSE(c->comboAllowed);
    RunTo(5.05f);
    EXPECT_TRUE(c->comboAllowed);
    EXPECT_EQ(c->stopCDTime, 0);
    EXPECT_EQ(manager->WeaponComboInfo().ComboMultiplier, 0);
    Kill();
    EXPECT_EQ(manager->WeaponComboInfo().ComboMultiplier, 1) << "the weapon combo restarts from 0";
    EXPECT_TRUE(MeterShown());
}

// No Tick comes between SetActive(false) and the checks, so the boosts must undo their changes
// during that call. An inactive weapon gets no frames, so a boost left running could not end by
// its own timer and the player would keep its effects.
TEST_F(ComboTest, PuttingTheWeaponAwayEndsItsBoosts) {
    auto* damage = Boost<DunorGame::Weapon::DamageBurstCombo>(rifle);
    auto* rage = Boost<DunorGame::Weapon::EnrageCombo>(rifle);
    rage->IsFinisher = true;
    auto* speed = Boost<DunorGame::Weapon::SpeedBurstCombo>(rifle);
    Controller(rifle, {{0, {damage}}, {2, {rage, speed}}});
    RunTo(1);
    Kill();
    Kill();
    ASSERT_TRUE(rage->effectIsAvtive);
    ASSERT_GT(speed->startEffectTime, 0);
    // The maximum is 2000 while the rage runs and returns to the 100 of level 0. Checking it first
    // proves that the later 100 is a reset and not a value that never changed.
    ASSERT_FLOAT_EQ(player->Health.Max, 2000);
    // The weapon controller puts the rifle away: its object goes inactive and runs no more frames.
    rifle->GetGameObject()->SetActive(false);
    EXPECT_FALSE(rage->effectIsAvtive);
    EXPECT_EQ(speed->startEffectTime, 0);
    EXPECT_FLOAT_EQ(player->Health.Max, 100);
    EXPECT_FLOAT_EQ(anim->SpeedMults().x, 1);
    EXPECT_FLOAT_EQ(rifle->Damage, 20);
    EXPECT_FALSE(player->RDCollInvul());
    rifle->GetGameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(rifle->Damage, 20) << "taking it up again starts nothing";
}

// Both boosts share the trigger at 0, so one kill starts them both. The event is sent by hand and
// hub->inVehicle is left alone, so the boosts react to the event itself.
TEST_F(ComboTest, GettingIntoOrOutOfAVehicleStopsEveryBoost) {
    auto* damage = Boost<DunorGame::Weapon::DamageBurstCombo>(rifle);
    auto* speed = Boost<DunorGame::Weapon::SpeedBurstCombo>(rifle);
    Controller(rifle, {{0, {damage, speed}}});
    RunTo(1);
    Kill();
    ASSERT_GT(damage->startEffectTime, 0);
    player->PlayerGetInOutVehicleEvent.Invoke(true);
    EXPECT_EQ(damage->startEffectTime, 0);
    EXPECT_EQ(speed->startEffectTime, 0);
    EXPECT_FLOAT_EQ(rifle->Damage, 20);
    EXPECT_FLOAT_EQ(anim->SpeedMults().x, 1);
}

}  // namespace
}  // namespace combos_test
