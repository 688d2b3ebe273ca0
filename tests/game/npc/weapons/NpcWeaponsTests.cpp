// A combat NPC's weapons: the case fitted to the hands and put away again, the choice by type, the
// attack record, the weapons' events, and the shooting and melee state hooks that fire them.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimModule.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "tests/game/npc/weapons/CombatBodyFixture.h"

namespace combat_body_test {
namespace {

using DunorGame::Character::DamageType;
using DunorGame::Character::Faction;
using DunorGame::Character::HitEntity;
using DunorGame::Character::CharacterController::RangedAttackState;
using DunorGame::Enemy::NPCMeleeHitAssistant;
using DunorGame::Enemy::NPCShootingAssistant;
using DunorGame::Weapon::AttackMethod;
using DunorGame::Weapon::RangedWeaponType;
using engine::Vector3;

// Both stores have to go, because the gun's total counts the reserve as well: a freshly taken gun
// holds 10 + 10.
void Empty(RangedWeapon* gun) {
    gun->ammoInCartridgeCount = 0;
    gun->AmmoOutOfCartridgeCount = 0;
}

// Reads each weapon's own flag, so a hidden parent does not change the count. A result of 1
// together with CurrentWeapon shows that the other weapon was really put away.
int ActiveWeapons(SmartHumanoidWeaponController* c) {
    int n = 0;
    for (const auto& w : c->Weapons) n += w->GetGameObject()->ActiveSelf() ? 1 : 0;
    return n;
}

// Follows one fighter through the whole switch: loaded pistol in hand, pistol emptied, knife
// drawn, pistol refused. The steps build on each other, so their order matters.
TEST_F(CombatBodyTest, APistolAndKnifeFighterStartsWithThePistolAndTakesTheKnifeForGoodOnceItIsEmpty) {
    HumanoidNPC* npc = Fight(Fighter(PistolAndKnife()));
    SmartHumanoidWeaponController* weapons = WeaponsOf(npc);
    ASSERT_NE(weapons, nullptr);
    ASSERT_EQ(weapons->Weapons.size(), 2u);
    // These are the copies in the fitted case, not the weapons of the template, so changing their
    // ammunition leaves the template as it was.
    auto* pistol = Fitted<RangedWeapon>(npc, "Pistol");
    auto* knife = Fitted<MeleeWeapon>(npc, "Knife");
    ASSERT_TRUE(pistol && knife);
    EXPECT_EQ(weapons->CurrentWeapon(), pistol);
    EXPECT_EQ(weapons->CurrentWeaponType(), WeaponType::Ranged);
    EXPECT_EQ(ActiveWeapons(weapons), 1);
    EXPECT_TRUE(weapons->CheckCurrentWeaponAmmoExist());
    EXPECT_EQ(pistol->AmmoInCartridgeCount(), 10) << "taken up loaded from the reserve";
    EXPECT_EQ(pistol->BaseEntity.Get(), npc->StatusNpc.Get()) << "the NPC's status owns the shots";

    // The placeholders hang in the hands, keeping their local poses.
    auto* links = npc->SpecificNpcLinks.Get();
    WeaponForSmartHumanoidNPC* fitted = weapons->CurrentInitedWeapons();
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->RightHandWeaponPlaceholder->GetTransform()->Parent(), links->RightHand->GetTransform());
    EXPECT_EQ(fitted->LeftHandWeaponPlaceholder->GetTransform()->Parent(), links->LeftHand->GetTransform());
    // Compared with a small tolerance against the 0.05 offset the case template gave the right
    // placeholder; a re-parenting that reset the local pose would give a distance of 0.05.
    EXPECT_LT(
        Vector3::Distance(fitted->RightHandWeaponPlaceholder->GetTransform()->LocalPosition(), {0.05f, 0, 0}),
        1e-5f);

    EXPECT_TRUE(weapons->ActivateWeaponByType(WeaponType::Ranged)) << "already in hand";
    Empty(pistol);
    EXPECT_FALSE(weapons->CheckCurrentWeaponAmmoExist());
    // ASSERT, because the checks below describe the state after a switch and mean nothing if it
    // was refused.
    ASSERT_TRUE(weapons->ActivateWeaponByType(WeaponType::Melee));
    EXPECT_EQ(weapons->CurrentWeapon(), knife);
    EXPECT_FALSE(pistol->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(pistol->PerformAttackEvent) << "the put-away gun no longer reports to the NPC";
    // The event slot shows who is wired to the NPC: the knife's is filled on being drawn, just as
    // the pistol's was cleared on being put away.
    EXPECT_TRUE(knife->PerformAttackEvent);
    EXPECT_FALSE(weapons->CheckCurrentWeaponAmmoExist()) << "a knife has no ammunition";
    EXPECT_FALSE(weapons->ActivateWeaponByType(WeaponType::Ranged)) << "an empty gun is never chosen again";
    // A refused request must leave the hand as it was, neither empty nor holding the gun.
    EXPECT_EQ(weapons->CurrentWeapon(), knife);
    EXPECT_EQ(ActiveWeapons(weapons), 1);
}

// Runs the same checks on a lone blade and a lone gun, since the starting weapon must not depend
// on its kind.
TEST_F(CombatBodyTest, ASingleWeaponCannotBeSwitchedAway) {
    struct Kind {
        const char* name;
        bool ranged;
    };
    for (const Kind c : {Kind{"OnlyBat", false}, Kind{"OnlyRifle", true}}) {
        SCOPED_TRACE(c.name);
        // The case name differs between the two rounds, and so does the pool the case comes from.
        WeaponForSmartHumanoidNPC* only = Case(c.name, [&](engine::GameObject* right, engine::GameObject*) {
            if (c.ranged)
                Gun(right, "Gun");
            else
                Blade(right, "Blade");
        });
        HumanoidNPC* npc = Fight(Fighter(only));
        SmartHumanoidWeaponController* weapons = WeaponsOf(npc);
        ASSERT_EQ(weapons->Weapons.size(), 1u);
        EXPECT_EQ(weapons->CurrentWeapon(), weapons->Weapons.front().Get()) << "taken up whatever its kind";
        const WeaponType own = c.ranged ? WeaponType::Ranged : WeaponType::Melee;
        const WeaponType other = c.ranged ? WeaponType::Melee : WeaponType::Ranged;
        // The refused request comes first, so the accepted one after it also shows that the
        // refusal did not drop the weapon.
        EXPECT_FALSE(weapons->ActivateWeaponByType(other));
        EXPECT_TRUE(weapons->ActivateWeaponByType(own));
        EXPECT_EQ(weapons->CurrentWeapon(), weapons->Weapons.front().Get());
    }
}

// One case goes through fitting, use, return and a second fitting. The pointers taken in the first
// round stay in use to the end, because going back to a pool hides an object without destroying
// it.
TEST_F(CombatBodyTest, TheCaseGoesBackHiddenAndItsGunsGetTheirReserveBackOnTheNextFitting) {
    WeaponForSmartHumanoidNPC* caseTemplate = PistolAndKnife();
    engine::GameObject* prefab = Fighter(caseTemplate);
    HumanoidNPC* npc = Fight(prefab);
    SmartHumanoidWeaponController* weapons = WeaponsOf(npc);
    WeaponForSmartHumanoidNPC* fitted = weapons->CurrentInitedWeapons();
    auto* pistol = Fitted<RangedWeapon>(npc, "Pistol");
    ASSERT_TRUE(fitted && pistol);
    // The fitted case must be a pooled copy made from the template, not the template itself.
    EXPECT_EQ(pool->PrefabOf(fitted->GetGameObject()), caseTemplate->GetGameObject());
    // The root of the case hangs on the weapon controller while its two placeholders are out in
    // the hands, so the return has to gather three parts.
    EXPECT_EQ(fitted->GetTransform()->Parent(), weapons->GetTransform());
    const int loaded = pistol->AmmoCount();
    EXPECT_EQ(loaded, 20);
    // Leaves 2 + 1 = 3 rounds, far from the 20 it started with, so that a reserve left unrestored
    // would show after the second fitting.
    pistol->ammoInCartridgeCount = 2;
    pistol->AmmoOutOfCartridgeCount = 1;

    // Ending the combat brain runs its DeInit, which puts the weapons away and sends the case
    // back.
    npc->ChangeController(Type::Simple);
    EXPECT_FALSE(InUse(fitted)) << "the case is back in its pool";
    EXPECT_TRUE(weapons->Weapons.empty());
    EXPECT_EQ(weapons->CurrentWeapon(), nullptr);
    EXPECT_FALSE(pistol->GetGameObject()->ActiveSelf()) << "put away hidden";
    EXPECT_EQ(fitted->RightHandWeaponPlaceholder->GetTransform()->Parent(), fitted->GetTransform())
        << "the placeholders came back out of the hands";
    EXPECT_EQ(fitted->LeftHandWeaponPlaceholder->GetTransform()->Parent(), fitted->GetTransform());
    // No placeholder or weapon may stay behind in the hand, or the next case fitted there would
    // hang beside it.
    EXPECT_EQ(npc->SpecificNpcLinks->RightHand->GetTransform()->ChildCount(), 0);

    npc->ChangeController(Type::Smart);
    SmartHumanoidWeaponController* again = WeaponsOf(npc);
    EXPECT_EQ(again->CurrentInitedWeapons(), fitted) << "the pooled case is fitted again";
    // The very same pistol object, so the ammunition check below looks at the gun that was left
    // with 3 rounds.
    EXPECT_EQ(again->CurrentWeapon(), pistol);
    EXPECT_EQ(pistol->AmmoCount(), loaded) << "its starting reserve back, loaded from it";
}

// A null case is a valid setup: the controller must come up, answer requests and shut down with no
// weapon at all.
TEST_F(CombatBodyTest, AFighterWithoutACaseIsUnarmedAndSaysSo) {
    // Capturing starts before the fighter is made, because the message is written while its brain
    // starts.
    engine::LogCapture log;
    HumanoidNPC* npc = Fight(Fighter(nullptr));
    SmartHumanoidWeaponController* weapons = WeaponsOf(npc);
    ASSERT_NE(weapons, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "No weapon case"));
    EXPECT_EQ(weapons->CurrentWeapon(), nullptr);
    EXPECT_FALSE(weapons->ActivateWeaponByType(WeaponType::Melee));
    const auto state = weapons->UpdateAttackState(true);
    EXPECT_FALSE(state.Aim || state.CanAttack);
    weapons->InvokedAttack();  // nothing to fire with
    // Ending the brain has no case to return here and must cope with that too.
    npc->ChangeController(Type::Simple);
}

// Walks the attack record through calm, ready and cooling for the gun, then ready, cooling and
// without swings for the knife. Idle means a weapon waiting for its delay, None a weapon with
// nothing to offer.
TEST_F(CombatBodyTest, TheAttackRecordFollowsTheWeaponInHand) {
    HumanoidNPC* npc = Fight(Fighter(PistolAndKnife()));
    SmartHumanoidWeaponController* weapons = WeaponsOf(npc);
    auto* pistol = Fitted<RangedWeapon>(npc, "Pistol");
    auto* knife = Fitted<MeleeWeapon>(npc, "Knife");
    Tick();

    auto calm = weapons->UpdateAttackState(false);
    EXPECT_FALSE(calm.Aim);
    EXPECT_FALSE(calm.CanAttack);
    EXPECT_EQ(calm.RangedWeaponType, RangedWeaponType::Pistol) << "the gun shows even without a fight";
    EXPECT_EQ(calm.RangedAttackState, RangedAttackState::None);
    EXPECT_EQ(calm.MeleeAttackState, SwingState::None);

    auto shoot = weapons->UpdateAttackState(true);
    EXPECT_TRUE(shoot.Aim);
    EXPECT_EQ(shoot.RangedAttackState, RangedAttackState::Shoot);
    EXPECT_TRUE(shoot.CanAttack);
    EXPECT_EQ(shoot.MeleeAttackState, SwingState::None);

    // Stamping the attack as just made leaves the whole 0.25 s delay to run: the NPC keeps aiming
    // but may not attack.
    pistol->lastAttackTime = engine::Time::GameTime();
    auto cooling = weapons->UpdateAttackState(true);
    EXPECT_TRUE(cooling.Aim);
    EXPECT_EQ(cooling.RangedAttackState, RangedAttackState::Idle);
    EXPECT_FALSE(cooling.CanAttack);

    Empty(pistol);
    ASSERT_TRUE(weapons->ActivateWeaponByType(WeaponType::Melee));
    auto swing = weapons->UpdateAttackState(true);
    EXPECT_EQ(swing.RangedWeaponType, RangedWeaponType::None);
    EXPECT_EQ(swing.MeleeWeaponType, MeleeWeapon::MeleeWeaponType::Knife);
    // Which of the three stabs comes is left open, so the check accepts each of them instead of
    // tying the test to one choice.
    EXPECT_TRUE(swing.MeleeAttackState == SwingState::StabRight1 ||
                swing.MeleeAttackState == SwingState::StabRight2 ||
                swing.MeleeAttackState == SwingState::StabRight3);
    EXPECT_TRUE(swing.Aim && swing.CanAttack);

    // Starts the knife's 0.5 s delay anew, the same way as for the pistol above.
    knife->lastAttackTime = engine::Time::GameTime();
    auto recovering = weapons->UpdateAttackState(true);
    EXPECT_EQ(recovering.MeleeAttackState, SwingState::Idle);
    EXPECT_TRUE(recovering.Aim);
    EXPECT_FALSE(recovering.CanAttack);

    // A last attack far in the past rules out the delay as the cause, so the None below can come
    // from the empty swing list alone.
    knife->lastAttackTime = -1e9f;
    knife->MeleeAnimations.clear();
    auto noSwings = weapons->UpdateAttackState(true);
    EXPECT_EQ(noSwings.MeleeAttackState, SwingState::None);
    EXPECT_FALSE(noSwings.Aim || noSwings.CanAttack);
}

// Calls the damage events directly instead of firing, so that aim, distance and obstacles play no
// part. The expected health follows the weapons' plain damage: 100 - 10 = 90, then 90 - 15 = 75.
TEST_F(CombatBodyTest, TheWeaponsHitsLandUnscaledOnTheVictimAndNowhereWithoutOne) {
    HumanoidNPC* npc = Fight(Fighter(PistolAndKnife()));
    SmartHumanoidWeaponController* weapons = WeaponsOf(npc);
    auto* pistol = Fitted<RangedWeapon>(npc, "Pistol");
    auto* knife = Fitted<MeleeWeapon>(npc, "Knife");
    HitEntity* victim = Entity("Victim", Faction::Gang, {0, 0, 5});
    victim->Health.Max = victim->Health.Current = 100;
    ASSERT_TRUE(pistol->InflictDamageEvent);
    pistol->InflictDamageEvent(pistol, npc->StatusNpc.Get(), victim, {0, 1, 5}, Vector3::Forward());
    EXPECT_FLOAT_EQ(victim->Health.Current, 90);
    EXPECT_EQ(victim->LastDamageType, DamageType::Bullet);
    // A hit without a victim must be ignored. The 75 expected further down also confirms that it
    // took nothing from the earlier victim.
    pistol->InflictDamageEvent(pistol, npc->StatusNpc.Get(), nullptr, {}, {});

    Empty(pistol);
    ASSERT_TRUE(weapons->ActivateWeaponByType(WeaponType::Melee));
    // The damage type is set on the blade itself, since Blade does not fill it in.
    knife->WeaponDamageType = DamageType::MeleeHit;
    knife->InflictDamageEvent(knife, npc->StatusNpc.Get(), victim, {0, 1, 5}, Vector3::Forward());
    EXPECT_FLOAT_EQ(victim->Health.Current, 75) << "no stat multiplier on an NPC's blade";
}

// Covers the gap between the order to attack and the moment the animation carries it out, in which
// the victim may disappear.
TEST_F(CombatBodyTest, APendingAttackOnAVictimGoneMeanwhileFiresNothing) {
    HumanoidNPC* npc = Fight(Fighter(PistolAndKnife()));
    SmartHumanoidWeaponController* weapons = WeaponsOf(npc);
    auto* pistol = Fitted<RangedWeapon>(npc, "Pistol");
    Tick();
    HitEntity* victim = Entity("Victim", Faction::Gang, {0, 0, 5});
    // Attack only records the order; the shot waits for InvokedAttack, so the cartridge is still
    // full at this point.
    weapons->Attack(victim);
    EXPECT_EQ(weapons->PendingAttack().AttackMethod, AttackMethod::AttackEntity);
    EXPECT_EQ(weapons->PendingAttack().Victim, victim);
    // Destroyed at once and not at the end of the frame, so the victim is already gone when the
    // attack is carried out.
    engine::DestroyImmediate(victim->GetGameObject());
    weapons->InvokedAttack();
    // A full cartridge means that no round was spent on the missing victim.
    EXPECT_EQ(pistol->AmmoInCartridgeCount(), 10);
    EXPECT_EQ(weapons->PendingAttack().Victim, nullptr);
}

// ---- The state hooks ----

const char* kHookParameters = R"({
  "parameters": [{"name": "ShootSpeed", "type": "Float", "default": 1},
                 {"name": "Melee", "type": "Int", "default": -2}],
  "layers": [{"states": [{"name": "Idle"}]}]
})";

// The fighter's model animator with the two parameters the hooks use, and no states that fire.
engine::Animator* WithHookParameters(HumanoidNPC* npc) {
    // Uses EXPECT for the check because gtest's ASSERT needs a function returning void. On a parse
    // failure the message carries the parser's own error text.
    std::string error;
    engine::AnimatorController* graph =
        engine::AnimatorController::Parse(kHookParameters, "test/npc-hooks.json", error);
    EXPECT_NE(graph, nullptr) << error;
    // Stored under the path it was parsed with; the fixture's TearDown clears it from the cache.
    engine::Assets::Put("test/npc-hooks.json", typeid(engine::AnimatorController), graph);
    npc->NPCAnimator->SetRuntimeAnimatorController(graph);
    return npc->NPCAnimator.Get();
}

// Drives the hook by hand with chosen times, so the firing pattern can be checked apart from a
// running animator. The order to attack is given first, because the hook carries out whatever
// attack is pending.
TEST_F(CombatBodyTest, TheShootingHookPlaysAtTheGunsRateAndFiresOnItsFirstUpdateAndPastNineTenths) {
    HumanoidNPC* npc = Fight(Fighter(PistolAndKnife()));
    SmartHumanoidWeaponController* weapons = WeaponsOf(npc);
    auto* pistol = Fitted<RangedWeapon>(npc, "Pistol");
    Tick();
    HitEntity* victim = Entity("Victim", Faction::Gang, {0, 1, 5});
    // Plenty of health: three shots of 10 take 30 of the 1000, so the victim outlives the whole
    // table.
    victim->Health.Max = victim->Health.Current = 1000;
    weapons->Attack(victim);
    engine::Animator* animator = WithHookParameters(npc);
    NPCShootingAssistant hook;
    engine::AnimatorStateInfo info;
    // Entering the state does two things checked below: it finds the weapon controller and sets
    // the playing speed from the gun's delay.
    hook.OnStateEnter(animator, info, 0);
    EXPECT_EQ(hook.weaponController.Get(), weapons) << "found through the NPC's running brain";
    EXPECT_FLOAT_EQ(animator->GetFloat("ShootSpeed"), 4) << "1 / AttackDelay 0.25";
    // This comes after OnStateEnter because the speed was worked out from the delay; a zero there
    // would have spoiled the expected 4.
    pistol->AttackDelay = 0;  // the gun's own cool-down out of the way
    // The shots are running totals, not shots per update. The first update fires at 0.1 and the
    // one at 0.5 adds nothing. At 0.95 nine tenths are passed but the total stays at 1; the update
    // after it, at 0.96, brings the second shot, and 1.5 the third.
    const struct {
        float normalizedTime;
        int shots;
    } updates[] = {{0.1f, 1}, {0.5f, 1}, {0.95f, 1}, {0.96f, 2}, {1.5f, 3}};
    for (const auto& u : updates) {
        info.normalizedTime = u.normalizedTime;
        hook.OnStateUpdate(animator, info, 0);
        // The cartridge began with 10, so what is missing from it is the number of shots; three
        // stay well short of emptying it.
        EXPECT_EQ(10 - pistol->AmmoInCartridgeCount(), u.shots) << "at " << u.normalizedTime;
    }

    // The brain goes back to its pool: the hook lets go of its weapons.
    npc->ChangeController(Type::Simple);
    // Checked before the hook is called again: the reference has to clear through the change of
    // brain itself.
    EXPECT_EQ(hook.weaponController.Get(), nullptr);
    info.normalizedTime = 0;
    hook.OnStateEnter(animator, info, 0);
    EXPECT_EQ(hook.weaponController.Get(), nullptr) << "a quiet NPC has no weapons to fire";
    // With no controller found, an update has nothing to fire and must simply return.
    hook.OnStateUpdate(animator, info, 0);
}

// The melee hook differs from the shooting one in two ways: it acts once per entry however long
// the state lasts, and it keeps the swing value it read on entry.
TEST_F(CombatBodyTest, AMeleeStateSwingsOncePerEntryWithTheValueItWasEnteredWith) {
    HumanoidNPC* npc = Fight(Fighter(PistolAndKnife()));
    SmartHumanoidWeaponController* weapons = WeaponsOf(npc);
    auto* knife = Fitted<MeleeWeapon>(npc, "Knife");
    Empty(Fitted<RangedWeapon>(npc, "Pistol"));
    ASSERT_TRUE(weapons->ActivateWeaponByType(WeaponType::Melee));
    int swings = 0;
    // The original handler is copied before it is replaced and is called from the new one, so the
    // swings are counted while the NPC still gets its event. The lambda refers to locals and is
    // meant for this test body only.
    auto relay = knife->PerformAttackEvent;
    knife->PerformAttackEvent = [&](DunorGame::Weapon::Weapon* w) {
        ++swings;
        relay(w);
    };
    engine::Animator* animator = WithHookParameters(npc);
    NPCMeleeHitAssistant hook;
    engine::AnimatorStateInfo info;

    // A long state: one swing however many updates it gets.
    animator->SetInteger("Melee", static_cast<int>(SwingState::StabRight2));
    hook.OnStateEnter(animator, info, 0);
    // The parameter has been read on entry and stored in the hook; the updates work from this
    // copy.
    EXPECT_EQ(hook.meleeAttackState, static_cast<int>(SwingState::StabRight2));
    // The times run beyond two full loops and past nine tenths, which would ready another shot in
    // the shooting hook. Here they must not bring a second swing.
    for (float t : {0.1f, 0.5f, 0.95f, 1.4f, 2.2f}) {
        info.normalizedTime = t;
        hook.OnStateUpdate(animator, info, 0);
    }
    EXPECT_EQ(swings, 1);
    // Entered again: a second swing, with the value of the new entry, changed afterwards to no effect.
    animator->SetInteger("Melee", static_cast<int>(SwingState::StabRight3));
    hook.OnStateEnter(animator, info, 0);
    // 999 is no stab of the knife, so a hook that read the parameter during the update would swing
    // nothing and leave the count at 1.
    animator->SetInteger("Melee", 999);
    hook.OnStateUpdate(animator, info, 0);
    hook.OnStateUpdate(animator, info, 0);
    EXPECT_EQ(swings, 2);
    // A value that is none of the knife's stabs swings nothing.
    animator->SetInteger("Melee", static_cast<int>(SwingState::PunchLeft1));
    // PunchLeft1 is missing from the blade's swing list, so the count has to stay at 2 even though
    // the state was entered anew.
    hook.OnStateEnter(animator, info, 0);
    hook.OnStateUpdate(animator, info, 0);
    EXPECT_EQ(swings, 2);
}

// A graph whose single state plays the test clip at the speed held in ShootSpeed and names the
// shooting hook by its registered type, so the animator makes and calls the hook itself.
const char* kNpcShootController = R"({
  "parameters": [{"name": "ShootSpeed", "type": "Float", "default": 1},
                 {"name": "Melee", "type": "Int", "default": -2}],
  "layers": [{"states": [{"name": "Shoot", "motion": "test/npc-shoot-clip", "speedParameter": "ShootSpeed",
                          "hooks": [{"type": "DunorGame.Enemy.NPCShootingAssistant"}]}]}]
})";

// Joins the parts the tests above take one by one: the animator enters the state, the hook sets
// the speed and fires, and the gun's delay limits the rate.
TEST_F(CombatBodyTest, TheModelsLoopingShootingStateFiresTheBrainsPendingShotAsOftenAsTheGunAllows) {
    engine::RegisterAnimTypes();
    // Needed for the ticks to advance the animator; the other hook tests do without it because
    // they call the hook themselves.
    engine::AnimModule::Install(Rt());
    auto* clip = new engine::AnimationClip();
    clip->SetName("test/npc-shoot-clip");
    clip->length = 0.5f;
    // Looping keeps the model in the shooting state, so one entry has to yield repeated shots.
    clip->wrapMode = engine::WrapMode::Loop;
    clip->Finish();
    // The key has to match the motion name in the graph, or the state would find no clip to play.
    engine::Assets::Put("test/npc-shoot-clip", typeid(engine::AnimationClip), clip);
    std::string error;
    engine::AnimatorController* graph =
        engine::AnimatorController::Parse(kNpcShootController, "test/npc-shoot.json", error);
    ASSERT_NE(graph, nullptr) << error;
    engine::Assets::Put("test/npc-shoot.json", typeid(engine::AnimatorController), graph);

    HumanoidNPC* npc = Fight(Fighter(PistolAndKnife()));
    auto* pistol = Fitted<RangedWeapon>(npc, "Pistol");
    // Set before the graph is given to the animator, because the hook reads the delay when the
    // state is entered.
    pistol->AttackDelay = 0.5f;  // ShootSpeed 2: the 0.5 s loop plays in 0.25 s
    HitEntity* victim = Entity("Victim", Faction::Gang, {0, 1, 8});
    victim->Health.Max = victim->Health.Current = 1000;
    // The order is pending before the state starts, so the very first update has a victim to fire
    // at.
    WeaponsOf(npc)->Attack(victim);
    npc->NPCAnimator->SetRuntimeAnimatorController(graph);
    Ticks(5);
    EXPECT_FLOAT_EQ(npc->NPCAnimator->GetFloat("ShootSpeed"), 2);
    EXPECT_EQ(pistol->AmmoInCartridgeCount(), 9) << "the first update fired";
    // The nine-tenths mark of a 0.25 s pass comes after 0.225 s, well within the gun's 0.5 s
    // delay. The hook may therefore ask for a shot early, and it is the gun that holds it back.
    Ticks(10);
    EXPECT_EQ(pistol->AmmoInCartridgeCount(), 9) << "past 0.9 of the loop, but the gun cools down";
    // By now the 0.5 s delay is over, so the next request gets through and exactly one more round
    // is spent.
    Ticks(15);
    EXPECT_EQ(pistol->AmmoInCartridgeCount(), 8);
    engine::Assets::ClearCache();
}

}  // namespace
}  // namespace combat_body_test
