// Hand-to-hand weapons: a swing's trigger is live from a fifth of its length to its end and hits each
// entity once per swing, never friends; the attack-speed stat shortens delay and swings; the player's
// swings raise an alarm.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/AnimModule.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/npc/status/BaseStatusNPC.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/melee/MeleeHitAssistant.h"
#include "tests/game/weapons/kinds/WeaponKindsFixture.h"

namespace characters_test {
namespace {

using DunorGame::Character::Player;
using DunorGame::Character::CharacterController::MeleeAttackState;
using DunorGame::Weapon::MeleeDamageTrigger;
using DunorGame::Weapon::MeleeWeapon;

// These are the two entries of the bat's swing table. MeleeAttack takes them as integers, so a
// value outside the table, such as 999, can be passed as well.
constexpr MeleeAttackState kSwing = MeleeAttackState::DoubleArmHit1;
constexpr MeleeAttackState kOtherSwing = MeleeAttackState::DoubleArmHit2;

class MeleeTest : public WeaponKindsTest {
  protected:
    // A bat whose one trigger, a 0.6 m sphere, sits 1 m in front of the holder's chest.
    MeleeWeapon* Bat(HitEntity* holder, float swingLength = 0.5f) {
        // Delay, trigger and swing table are filled in before Init and the first frame, because
        // the holder's attack-speed stat has been applied to them by the time Bat returns. A stat
        // of 2 has to be set on the holder before this call to turn a delay of 1 s into 0.5 s.
        MeleeWeapon* bat = Held<MeleeWeapon>(holder, "Bat");
        bat->WeaponType = DunorGame::Weapon::WeaponType::Melee;
        bat->Damage = 25;
        bat->AttackDelay = 1;
        engine::GameObject* tip = GameObject("BatTrigger");
        tip->GetTransform()->SetParent(bat->GetTransform(), false);
        tip->GetTransform()->SetLocalPosition(Vector3(0, 1, 1));
        auto* sphere = tip->AddComponent<engine::SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(0.6f);
        // Both swings share this one trigger, and each call of Bat overwrites the field, so Live()
        // tells about the bat made last.
        trigger = tip->AddComponent<MeleeDamageTrigger>();
        bat->MeleeAnimations = {{kSwing, trigger, swingLength}, {kOtherSwing, trigger, swingLength}};
        bat->Init();
        Tick();  // set-up before the first frame
        return bat;
    }
    // Reads whether the trigger's collider is switched on, which says nothing about whether it has
    // hit anyone.
    bool Live() const { return trigger->DamageTrigger->Enabled(); }

    MeleeDamageTrigger* trigger = nullptr;
};

// The swing lasts 0.5 s, so its trigger is live from 0.1 s to 0.5 s. The sphere spans z = 0.4 to
// 1.6, and the thug's near face at 0.7 is already inside when it goes live: being there must count
// as entering.
TEST_F(MeleeTest, TheTriggerIsLiveFromAFifthOfTheSwingToItsEndAndHitsOncePerSwing) {
    Player* player = EmbodiedPlayer();
    MeleeWeapon* bat = Bat(player);
    HitEntity* thug = Fighter("Thug", Faction::Gang, Vector3(0, 0, 1.2f));
    EXPECT_FALSE(Live()) << "off between swings";
    int performed = 0;
    bat->PerformAttackEvent = [&](DunorGame::Weapon::Weapon* w) {
        EXPECT_EQ(w, bat);
        ++performed;
    };

    bat->MeleeAttack(static_cast<int>(kSwing));
    // No frame has passed yet: the event is raised within the call, ahead of the moment the
    // trigger goes live.
    EXPECT_EQ(performed, 1);
    Ticks(4);  // 0.08 s
    EXPECT_FALSE(Live());
    EXPECT_EQ(Lost(thug), 0);
    Ticks(3);  // 0.14 s: live since 0.1 s, the thug inside enters
    EXPECT_TRUE(Live());
    EXPECT_FLOAT_EQ(Lost(thug), 25);
    EXPECT_EQ(thug->LastDamageType, DamageType::MeleeHit);
    EXPECT_EQ(thug->LastHitOwner.Get(), player);

    // Out of reach and back within the same swing: still one hit.
    thug->GetTransform()->SetPosition(Vector3(0, 0, 6));
    // At z = 6 the thug is far outside the sphere, and three frames are enough for it to leave
    // and, below, to come in again. This ends at 0.26 s with the swing still live, so only the
    // memory of entities already hit prevents a second 25.
    Ticks(3);
    thug->GetTransform()->SetPosition(Vector3(0, 0, 1.2f));
    Ticks(3);
    EXPECT_FLOAT_EQ(Lost(thug), 25);
    // Altogether 26 frames, or 0.52 s, have passed since the swing began.
    Ticks(13);  // past 0.5 s
    EXPECT_FALSE(Live());

    // The weapon's delay of 1 s has not run out, yet the swing starts: the cooldown is answered by
    // GetMeleeAttackState, and a caller of MeleeAttack has to ask there first. The new swing also
    // begins with no one marked as hit.
    bat->MeleeAttack(static_cast<int>(kOtherSwing));
    Ticks(10);
    EXPECT_FLOAT_EQ(Lost(thug), 50) << "the next swing hits again";
}

TEST_F(MeleeTest, FriendsTheHolderAndThingsThatTakeNoDamageAreNeverHit) {
    Player* player = EmbodiedPlayer();
    MeleeWeapon* bat = Bat(player);
    struct Case {
        const char* name;
        Faction faction;
        float x;
        bool hit;
    };
    // Relations as the player sees them: civilians friendly, police neutral, the gang hostile.
    const Case cases[] = {{"Civilian", Faction::Civilian, -0.4f, false},
                          {"Police", Faction::Police, 0.0f, true},
                          {"Gang", Faction::Gang, 0.4f, true}};
    // The three stand 0.4 m apart and all overlap the sphere, so one who loses nothing was spared
    // for its faction and not for lack of reach.
    std::vector<HitEntity*> bystanders;
    for (const Case& c : cases) bystanders.push_back(Fighter(c.name, c.faction, Vector3(c.x, 0, 1.3f)));
    engine::GameObject* crate = GameObject("Crate");
    crate->GetTransform()->SetPosition(Vector3(0, 1, 1));
    // The crate sits at the very centre of the trigger but carries no HitEntity: a collider
    // without one has to be passed over while the others are still hit.
    crate->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.2f, 0.2f, 0.2f));

    bat->MeleeAttack(static_cast<int>(kSwing));
    // 0.6 s covers the whole swing, so a late hit on a friend or on the holder would show up too.
    Ticks(30);
    for (size_t i = 0; i < bystanders.size(); ++i)
        EXPECT_FLOAT_EQ(Lost(bystanders[i]), cases[i].hit ? 25.0f : 0.0f) << cases[i].name;
    EXPECT_EQ(Lost(player), 0);
}

TEST_F(MeleeTest, TheAttackSpeedStatShortensDelayAndSwingsAndNeverSlowsThemAgain) {
    struct Case {
        float stat;
        float delay;
        float swing;
    };
    // A stat of 0 (no value table) would divide by zero: the weapon keeps its template speed.
    const Case cases[] = {{2, 0.5f, 0.4f}, {1, 1, 0.8f}, {0, 1, 0.8f}, {-1, 1, 0.8f}};
    for (const Case& c : cases) {
        Player* player = EmbodiedPlayer();
        // The stat is set before the bat is made, since taking the weapon up is what reads it.
        // Delay and swing length are divided by it: 1 / 2 = 0.5 and 0.8 / 2 = 0.4. Zero and
        // negative values change neither.
        SetStat(player, DunorGame::Character::Stats::StatsList::MeleeWeaponAttackSpeed, c.stat);
        MeleeWeapon* bat = Bat(player, 0.8f);
        EXPECT_FLOAT_EQ(bat->AttackDelay, c.delay) << c.stat;
        EXPECT_FLOAT_EQ(bat->MeleeAnimations[0].AnimationLength, c.swing) << c.stat;
        player->GetGameObject()->SetActive(false);
    }

    Player* player = EmbodiedPlayer();
    SetStat(player, DunorGame::Character::Stats::StatsList::MeleeWeaponAttackSpeed, 2);
    MeleeWeapon* bat = Bat(player, 0.8f);
    player->stats.upgradeValues.back().values.assign(6, 1.5f);
    // The stat now reads 1.5, which would stretch the delay to 1 / 1.5 = 0.67 s. UpdateStats
    // applies a speed only when it is higher than the one in force.
    bat->UpdateStats(player);
    EXPECT_FLOAT_EQ(bat->AttackDelay, 0.5f) << "a lower stat leaves the speed of 2";
    player->stats.upgradeValues.back().values.assign(6, 4.0f);
    bat->UpdateStats(player);
    // The new speed is applied to the template's 1 s, giving 1 / 4 = 0.25. Dividing the already
    // shortened 0.5 s would give 0.125, so repeated updates do not add up.
    EXPECT_FLOAT_EQ(bat->AttackDelay, 0.25f);
    EXPECT_FLOAT_EQ(bat->MeleeAnimations[1].AnimationLength, 0.2f) << "from the template's length";

    // At speed 4 a 0.8 s swing is live from 0.04 s to 0.2 s.
    bat->lastAttackTime = -10;
    bat->MeleeAttack(static_cast<int>(kSwing));
    // 0.02 s, before the fifth of the shortened swing at 0.2 / 5 = 0.04 s. The later checks fall
    // at 0.06 s and 0.22 s, on either side of the end.
    Ticks(1);
    EXPECT_FALSE(Live());
    Ticks(2);
    EXPECT_TRUE(Live());
    Ticks(8);
    EXPECT_FALSE(Live());
}

TEST_F(MeleeTest, ASwingIsDrawnAmongAllSwingsUnlessTheWeaponIsCoolingDown) {
    Player* player = EmbodiedPlayer();
    MeleeWeapon* bat = Bat(player);
    // A fixed seed makes the fifty draws the same on every run. Comparing whole sets shows that
    // both swings turn up and nothing else does. Asking does not start the cooldown, or the draws
    // after the first would be Idle.
    engine::Random::InitState(7);
    std::set<MeleeAttackState> drawn;
    for (int i = 0; i < 50; ++i) drawn.insert(bat->GetMeleeAttackState());
    EXPECT_EQ(drawn, (std::set<MeleeAttackState>{kSwing, kOtherSwing}));
    bat->MeleeAttack(static_cast<int>(kSwing));
    EXPECT_EQ(bat->GetMeleeAttackState(), MeleeAttackState::Idle);
    Ticks(51);
    EXPECT_NE(bat->GetMeleeAttackState(), MeleeAttackState::Idle) << "the delay of 1 s is over";
    // An empty table answers None, not Idle: a caller can tell a weapon without swings from one
    // that is cooling down.
    bat->MeleeAnimations.clear();
    EXPECT_EQ(bat->GetMeleeAttackState(), MeleeAttackState::None);
}

TEST_F(MeleeTest, ThePlayersSwingRaisesAnAlarmOfFiveMetresEvenWhenNoSwingMatches) {
    struct Case {
        bool byPlayer;
        int swing;
        bool alarmed;
    };
    // The second row has a swing the bat does not know: the alarm is still raised, while
    // PerformAttackEvent stays silent. The third shows that an NPC's swing is performed without
    // alarming anyone.
    const Case cases[] = {
        {true, static_cast<int>(kSwing), true}, {true, 999, true}, {false, static_cast<int>(kSwing), false}};
    // The entity registry outlives each test's runtime and keeps its once-per-2-s guard by entity:
    // start later than earlier tests left it.
    Ticks(250);
    for (const Case& c : cases) {
        HitEntity* holder = c.byPlayer ? static_cast<HitEntity*>(EmbodiedPlayer())
                                       : Fighter("Thug", Faction::Gang, Vector3::Zero());
        MeleeWeapon* bat = Bat(holder);
        // The witnesses stand 1 m inside and 1 m outside the 5 m range. They are made anew for
        // each case, so the 2 s guard kept by entity cannot silence the second case, which starts
        // only a frame or so after the first.
        auto* near = Entity<BaseStatusNPC>("Near", Faction::Police, Vector3(4, 0, 0));
        auto* far = Entity<BaseStatusNPC>("Far", Faction::Police, Vector3(6, 0, 0));
        int nearAlarms = 0;
        int farAlarms = 0;
        near->OnHitAlarmEvent.Add([&](HitEntity*) { ++nearAlarms; });
        far->OnHitAlarmEvent.Add([&](HitEntity*) { ++farAlarms; });
        int performed = 0;
        bat->PerformAttackEvent = [&](DunorGame::Weapon::Weapon*) { ++performed; };
        bat->MeleeAttack(c.swing);
        // Checked without a frame in between: the alarm is raised inside MeleeAttack, not when the
        // trigger goes live.
        EXPECT_EQ(nearAlarms, c.alarmed ? 1 : 0) << c.byPlayer << " " << c.swing;
        EXPECT_EQ(farAlarms, 0);
        EXPECT_EQ(performed, c.swing == 999 ? 0 : 1);
        // All three are switched off because the next case puts its own holder and witnesses in
        // the same places.
        for (engine::GameObject* go : {holder->GetGameObject(), near->GetGameObject(), far->GetGameObject()})
            go->SetActive(false);
    }
}

// An idle state and a melee state with the hook, entered on "Attack" and left on "Back".
constexpr const char* kMeleeGraph = R"({
  "parameters": [{"name": "Melee", "type": "Int"}, {"name": "Attack", "type": "Trigger"},
                 {"name": "Back", "type": "Trigger"}],
  "layers": [{"states": [
    {"name": "Idle", "transitions": [{"to": "Swing", "duration": 0, "conditions": [{"parameter": "Attack"}]}]},
    {"name": "Swing", "hooks": [{"type": "DunorGame.Character.MeleeHitAssistant"}],
     "transitions": [{"to": "Idle", "duration": 0, "conditions": [{"parameter": "Back"}]}]}]}]
})";

// Drives swings the way the animation does: an animator plays a small graph whose Swing state
// carries the hook, and the hook passes the Melee parameter on to the weapon. Tests here never
// call MeleeAttack themselves.
class MeleeHookTest : public MeleeTest {
  protected:
    void SetUp() override {
        MeleeTest::SetUp();
        // The animation types and the hook's class are registered before the graph is parsed,
        // because the graph refers to the hook by its type name.
        engine::RegisterAnimTypes();
        engine::AnimModule::Install(Rt());
        DunorGame::Character::RegisterWeaponsMeleeTypes();
        std::string error;
        graph = engine::AnimatorController::Parse(kMeleeGraph, "test/melee.json", error);
        // If parsing fails, this ends SetUp and the test body is not run, so no animator is given
        // a null graph.
        ASSERT_NE(graph, nullptr) << error;
        engine::Assets::Put("test/melee.json", typeid(engine::AnimatorController), graph);
    }
    void TearDown() override {
        // The base tear-down comes first and the asset cache is emptied after it, so the graph is
        // dropped only once the test's scene is done with.
        MeleeTest::TearDown();
        engine::Assets::ClearCache();
    }
    engine::Animator* Animate(HitEntity* character) {
        auto* animator = character->GetGameObject()->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(graph);
        return animator;
    }
    void Enter(engine::Animator* animator, int melee) {
        // The value is set before the trigger fires, so it is in place when the state is entered.
        // Five frames keep the state updating, which would reveal a swing repeated on each update;
        // "Back" then returns to Idle so that the next call is a fresh entry.
        animator->SetInteger("Melee", melee);
        animator->SetTrigger("Attack");
        Ticks(5);
        animator->SetTrigger("Back");
        Ticks(3);
    }
    engine::AnimatorController* graph = nullptr;
};

TEST_F(MeleeHookTest, EachEntryIntoAMeleeStateStartsTheSwingOfItsMeleeValueOnce) {
    Player* player = EmbodiedPlayer();
    auto* weapons = player->GetGameObject()->AddComponent<DunorGame::Weapon::WeaponController>();
    MeleeWeapon* bat = Bat(player);
    // The bat already hangs on the player when the controller is initialised, and InitWeapon is
    // given the name under which Bat made it. Without a current weapon the hook would have nothing
    // to swing.
    weapons->Initialization();
    weapons->InitWeapon("Bat");
    engine::Animator* animator = Animate(player);
    int performed = 0;
    bat->PerformAttackEvent = [&](DunorGame::Weapon::Weapon*) { ++performed; };
    struct Case {
        int melee;
        int swings;
    };
    // Several updates of the state, one swing; a value no swing has, none.
    const Case cases[] = {{static_cast<int>(kOtherSwing), 1}, {static_cast<int>(kSwing), 1}, {77, 0}};
    for (const Case& c : cases) {
        performed = 0;
        Enter(animator, c.melee);
        EXPECT_EQ(performed, c.swings) << c.melee;
        // One second here and the eight frames of Enter outlast the delay of 1 s, so the next case
        // cannot fail for being too early.
        Ticks(50);  // off cooldown
    }
}

TEST_F(MeleeHookTest, AMeleeStateWithoutAWeaponControllerSaysSoAndSwingsNothing) {
    HitEntity* thug = Fighter("Thug", Faction::Gang, Vector3::Zero());
    engine::Animator* animator = Animate(thug);
    // The capture has to exist before the state is entered, since the hook reports the missing
    // controller on entry.
    engine::LogCapture log;
    Enter(animator, static_cast<int>(kSwing));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't find WeaponController"));
}

}  // namespace
}  // namespace characters_test
