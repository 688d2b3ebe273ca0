// The player's weapon list: selection and switching, the HUD counter, the weapons' events turned into
// flashes, kicks and damage, pending attacks carried out by the shooting state, refills and losses.
#include <gtest/gtest.h>

#include "engine/anim/AnimModule.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Light.h"
#include "game/camera/effects/CameraEffect.h"
#include "game/camera/effects/CameraEffects.h"
#include "tests/game/weapons/controller/PlayerWeaponsFixture.h"

namespace weapons_test {
namespace {

using DunorGame::Character::ShootingAssistant;
using DunorGame::Weapon::AttackMethod;
using DunorGame::Weapon::WeaponManager;

// Nothing is stored before MakePlayer, so the pistol and the shotgun begin unowned.
class SelectionTest : public PlayerWeaponsTest {
  protected:
    void SetUp() override {
        PlayerWeaponsTest::SetUp();
        MakePlayer();
    }
};

// Ownership decides what is in the list, and the order in the list decides what is out: the first
// one, here the fist.
TEST_F(SelectionTest, OnlyTheFirstActiveWeaponIsOutAtStart) {
    EXPECT_EQ(Names(), "Fist,M4MB,Bat") << "the store weapons are inactive and not owned";
    EXPECT_EQ(controller->CurrentWeapon(), fist);
    EXPECT_TRUE(fist->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(rifle->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(bat->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(counter->GetGameObject()->ActiveSelf()) << "the fist has no ammunition to show";
}

// Each step starts from the weapon the one before it selected, so the rows cannot be reordered.
// From the fist, left wraps to the bat and right wraps back. The last row ends on the rifle, which
// the check after the loop relies on.
TEST_F(SelectionTest, SwitchingWrapsBothWaysAndShowsTheCounterOfRangedWeaponsOnly) {
    struct Step {
        const char* how;  // "left", "right" or a name
        const char* selected;
        bool counterShown;
    };
    const Step steps[] = {
        {"left", "Bat", false},  {"right", "Fist", false}, {"right", "M4MB", true},
        {"right", "Bat", false}, {"M4MB", "M4MB", true},   {"NoSuchGun", "Fist", false},
        {"left", "Bat", false},  {"left", "M4MB", true},
    };
    for (const Step& s : steps) {
        const std::string how = s.how;
        if (how == "left" || how == "right")
            controller->SwitchWeapon(how == "right");
        else
            controller->InitWeapon(how);
        SCOPED_TRACE(how + " -> " + s.selected);
        // ASSERT, because the next line uses the pointer.
        ASSERT_NE(controller->CurrentWeapon(), nullptr);
        EXPECT_EQ(controller->CurrentWeapon()->GetGameObject()->GetName(), s.selected);
        int active = 0;
        // Counts the whole list, so a weapon that was left active on a switch is caught as well.
        for (const auto& w : controller->Weapons) active += w->GetGameObject()->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(active, 1) << "exactly one weapon is out";
        EXPECT_EQ(counter->GetGameObject()->ActiveSelf(), s.counterShown);
    }
    EXPECT_EQ(counter->text, "10 / 20");
}

// The weapons report shots, hits and recharges through listeners that the controller sets on
// selection and clears on putting away. A weapon that is not in hand therefore cannot deal damage
// through the controller.
TEST_F(SelectionTest, ThePutAwayWeaponLosesItsListenersAndTheSelectedOneGetsThem) {
    controller->InitWeapon("M4MB");
    EXPECT_TRUE(rifle->PerformAttackEvent);
    ASSERT_TRUE(rifle->InflictDamageEvent);
    HitEntity* enemy = Entity("Enemy", Faction::Gang, Vector3(0, 0, 10));
    // Called the way the weapon would report a hit: 25 damage takes the enemy from 100 to 75.
    rifle->InflictDamageEvent(rifle, player, enemy, Vector3(0, 1, 10), Vector3::Forward());
    EXPECT_FLOAT_EQ(enemy->Health.Current, 75) << "the rifle's hit lands through the controller";
    EXPECT_TRUE(rifle->RechargeStartedEvent);
    controller->SwitchWeapon(true);
    EXPECT_FALSE(rifle->PerformAttackEvent);
    EXPECT_FALSE(rifle->InflictDamageEvent);
    EXPECT_FALSE(rifle->RechargeStartedEvent);
    EXPECT_TRUE(bat->PerformAttackEvent);
}

TEST_F(SelectionTest, ByTypeSkipsEmptyGunsAndNeedsTwoWeapons) {
    rifle->ammoInCartridgeCount = 0;
    rifle->AmmoOutOfCartridgeCount = 0;
    EXPECT_FALSE(controller->ActivateWeaponByType(WeaponType::Ranged)) << "the only gun is empty";
    EXPECT_EQ(controller->CurrentWeapon(), fist);
    // The pistol was built with 0 rounds and empty guns are skipped, so its selection below also
    // shows that becoming owned gave it ammunition.
    profile->ChangeWeaponStatus("Glock", true);
    EXPECT_TRUE(controller->ActivateWeaponByType(WeaponType::Ranged));
    EXPECT_EQ(controller->CurrentWeapon(), glock);
    EXPECT_TRUE(controller->ActivateWeaponByType(WeaponType::Melee));
    EXPECT_EQ(controller->CurrentWeapon(), fist) << "the first melee weapon in list order";
    // Leaves just the fist. It is a melee weapon and would match, but with fewer than two weapons
    // there is nothing to change to and the answer is false.
    controller->Weapons.resize(1);
    EXPECT_FALSE(controller->ActivateWeaponByType(WeaponType::Melee));
}

// Carrying out an attack does not use up the record, so a shooting state can call AttackWithWeapon
// again and again after a single Attack.
TEST_F(SelectionTest, ThePendingAttackRepeatsUntilReplaced) {
    HitEntity* enemy = Entity("Enemy", Faction::Gang, Vector3(0, 0, 10));
    controller->InitWeapon("M4MB");
    {
        // No attack has been recorded yet, so the call logs an error and fires nothing. The inner
        // scope ends this capture before the next one begins.
        engine::LogCapture log;
        controller->AttackWithWeapon();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unsupported attack method!"));
    }
    controller->Attack(enemy);
    engine::LogCapture noManager;
    controller->AttackWithWeapon();
    EXPECT_EQ(rifle->AmmoInCartridgeCount(), 9) << "one shot";
    // The counter's text is read after a frame, once the controller has had a chance to refresh
    // it.
    Tick();
    EXPECT_EQ(counter->text, "9 / 20");
    // 0.12 s, past the rifle's delay of 0.1 s; without the wait the second shot would be dropped.
    Ticks(6);
    controller->AttackWithWeapon();
    EXPECT_EQ(rifle->AmmoInCartridgeCount(), 8) << "the same pending attack again";
    EXPECT_EQ(noManager.Count("No WeaponManager in the scene: shots show no muzzle flash"), 1)
        << "a scene without shot visuals is told once, and the shots go on";
    controller->Attack();
    EXPECT_EQ(controller->PendingAttack().AttackMethod, AttackMethod::Attack);
    EXPECT_EQ(controller->PendingAttack().Victim, enemy) << "kept in the record, unused";
}

// The scaling depends on who owns the controller and on the kind of weapon. The same bat deals 25
// through the player's controller and 10 through an NPC's.
TEST_F(SelectionTest, MeleeDamageThroughTheEventIsScaledForThePlayer) {
    HitEntity* enemy = Entity("Enemy", Faction::Gang, Vector3(0, 0, 1));
    bat->Damage = 10;
    player->stats.upgradeValues = {{"MeleeWeaponDamage",
                                    DunorGame::Character::Stats::StatsList::MeleeWeaponDamage,
                                    {1.5f, 2, 2.5f, 3, 3.5f, 4}}};
    // Levels count from 0, so level 2 picks the third value, 2.5, and 10 x 2.5 = 25. The stored
    // level takes effect only with UpdatePlayerStats.
    BaseProfile::StoreValue<int>(2, "MeleeWeaponDamage");
    controller->UpdatePlayerStats();
    controller->InflictDamageEvent(bat, player, enemy, Vector3(0, 1, 1), Vector3::Forward());
    EXPECT_FLOAT_EQ(enemy->Health.Current, 75) << "10 x the stat at level 2";
    // The rifle's 25 goes through as it is; scaled by 2.5 it would be 62.5 and leave 12.5.
    controller->InflictDamageEvent(rifle, player, enemy, Vector3(0, 1, 1), Vector3::Forward());
    EXPECT_FLOAT_EQ(enemy->Health.Current, 50) << "a gun's damage is its own";
    auto* npcController = enemy->GetGameObject()->AddComponent<WeaponController>();
    npcController->Initialization();
    HitEntity* other = Entity("Other", Faction::Gang, Vector3(0, 0, 2));
    npcController->InflictDamageEvent(bat, enemy, other, Vector3(0, 1, 2), Vector3::Forward());
    EXPECT_FLOAT_EQ(other->Health.Current, 90) << "an NPC's melee damage is not scaled";
}

// The listeners are called directly, without a real shot, so the flash and the kick are checked
// apart from the aiming and the ammunition.
TEST_F(SelectionTest, AShotFlashesAtTheMuzzleAndKicksThePlayersCameraOnly) {
    engine::GameObject* managerObject = GameObject("WeaponManager");
    // Kept inactive until the light is attached, so the manager does not start up without it.
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<WeaponManager>();
    engine::GameObject* lightObject = GameObject("FlashLight");
    lightObject->GetTransform()->SetParent(managerObject->GetTransform());
    manager->FlashLight = lightObject->AddComponent<engine::Light>();
    managerObject->SetActive(true);
    auto* effects = GameObject("Effects")->AddComponent<DunorGame::CameraSystem::EffectManager>();

    HitEntity* enemy = Entity("Enemy", Faction::Gang, Vector3(0, 0, 10));
    controller->InitWeapon("M4MB");
    controller->PerformAttackEvent(rifle);
    EXPECT_TRUE(manager->IsFlashing());
    // There is one light, and it is moved to the muzzle of the weapon that fired.
    EXPECT_EQ(lightObject->GetTransform()->Parent(), rifle->Muzzle.Get());

    controller->MakeShotFireKick(2);
    // Called after the kick and yet returns an effect that already holds the angle of 2. The same
    // pointer then shows whether the NPC's kick of 5 changed it.
    auto* kick = effects->Create<DunorGame::CameraSystem::FireKick>();
    EXPECT_FLOAT_EQ(kick->KickAngle, 2);

    auto* npcController = enemy->GetGameObject()->AddComponent<WeaponController>();
    npcController->Initialization();
    npcController->MakeShotFireKick(5);
    EXPECT_FLOAT_EQ(kick->KickAngle, 2) << "an NPC's shot kicks no camera";
}

// Removing a weapon selects again even if it was not the one in hand: the rifle was out, the bat
// was removed, and the fist is selected.
TEST_F(SelectionTest, RemovingAWeaponSelectsTheFirstMeleeWeaponFirst) {
    controller->InitWeapon("M4MB");
    controller->RemoveWeaponFromList(bat);
    EXPECT_EQ(controller->CurrentWeapon(), fist) << "even though the bat was not selected";
    EXPECT_EQ(Names(), "Fist,M4MB");
    controller->SwitchWeapon(true);
    EXPECT_EQ(controller->CurrentWeapon(), rifle);

    // The list is cut down to the rifle by hand, so there is no melee weapon to fall back on.
    // Afterwards the list is empty while CurrentWeapon still returns the rifle, so code must not
    // assume that the current weapon is in the list.
    controller->Weapons = {engine::Ref<DunorGame::Weapon::Weapon>(rifle)};
    controller->InitWeapon(0);
    controller->RemoveWeaponFromList(rifle);
    EXPECT_EQ(controller->CurrentWeapon(), rifle) << "no melee weapon: the gun stays selected";
    EXPECT_TRUE(controller->Weapons.empty());
}

// A refill adds one cartridge of 10 to the reserve: 20, then 30, then 40. The stored number covers
// all rounds, 10 loaded and 30 in reserve. After the specific refill the rifle holds 50, but 40
// stays stored.
TEST_F(SelectionTest, RefillByKindStoresTheAmmunitionAndSpecificRefillsDoNot) {
    controller->InitWeapon("M4MB");
    controller->AddAmmoByType(RangedWeaponType::AssaultRifle);
    EXPECT_EQ(rifle->AmmoOutOfCartridgeCount, 30);
    EXPECT_EQ(counter->text, "10 / 30");
    EXPECT_EQ(BaseProfile::GetValue<int>("M4A1Bullets"), 40);
    controller->AddAmmoSpecificWeapon(rifle);
    EXPECT_EQ(rifle->AmmoOutOfCartridgeCount, 40);
    EXPECT_EQ(BaseProfile::GetValue<int>("M4A1Bullets"), 40);
    controller->AddAmmoByType(RangedWeaponType::Minigun);  // none of that kind: nothing
    EXPECT_EQ(rifle->AmmoOutOfCartridgeCount, 40);
}

// The cartridge is full straight after the call, with no frame run, unlike the normal recharge
// that takes time. The 10 rounds still come out of the reserve.
TEST_F(SelectionTest, AWakingCharacterWithAnEmptyCartridgeReloadsAtOnce) {
    controller->InitWeapon("M4MB");
    rifle->ammoInCartridgeCount = 0;
    controller->CheckReloadOnWakeUp();
    EXPECT_EQ(rifle->AmmoInCartridgeCount(), 10);
    EXPECT_EQ(rifle->AmmoOutOfCartridgeCount, 10);
}

// With five weapons, two of the three middle ones go. Drawing the same one twice would lose only
// one, which the count of cleared flags would show.
TEST_F(SelectionTest, LosingHalfDrawsDistinctMiddleWeaponsAndStopsWhenTooFewAreEligible) {
    for (const char* name : {"Glock", "Shotgun"}) profile->ChangeWeaponStatus(name, true);
    ASSERT_EQ(Names(), "Fist,M4MB,Bat,Glock,Shotgun");
    // Several fixed seeds try different draws, and a failure can be repeated from the seed in the
    // trace.
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        engine::Random::InitState(seed);
        controller->Weapons.clear();
        // A loss shortens the list and clears flags, so both are built afresh for every seed.
        for (auto* w : std::initializer_list<DunorGame::Weapon::Weapon*>{fist, rifle, bat, glock, shotgun})
            controller->Weapons.emplace_back(w);
        for (const char* name : {"M4A1", "Bat", "Glock", "Shotgun"})
            BaseProfile::StoreValue<bool>(true, name);
        controller->LostHalfOfAllWeapon();
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + Names());
        EXPECT_EQ(controller->Weapons.size(), 3u) << "(5 - 1) / 2 = 2 lost";
        EXPECT_TRUE(controller->CheckIsThisWeaponControllerWeapon(fist));
        EXPECT_TRUE(controller->CheckIsThisWeaponControllerWeapon(shotgun)) << "the last is never lost";
        EXPECT_TRUE(BaseProfile::GetValue<bool>("Shotgun"));
        int lost = 0;
        for (const char* name : {"M4A1", "Bat", "Glock"}) lost += BaseProfile::GetValue<bool>(name) ? 0 : 1;
        EXPECT_EQ(lost, 2);
    }
    // Three weapons whose middle one is unique: nothing can be drawn, and the draw ends.
    bat->Unique = true;
    controller->Weapons = {engine::Ref<DunorGame::Weapon::Weapon>(fist),
                           engine::Ref<DunorGame::Weapon::Weapon>(bat),
                           engine::Ref<DunorGame::Weapon::Weapon>(rifle)};
    BaseProfile::StoreValue<bool>(true, "Bat");
    // One weapon should go, (3 - 1) / 2 = 1, but the only candidate is unique. A draw that
    // repeated until it found one would never return.
    controller->LostHalfOfAllWeapon();
    EXPECT_EQ(controller->Weapons.size(), 3u);
    EXPECT_TRUE(BaseProfile::GetValue<bool>("Bat"));
    // Two weapons: the second goes unless unique.
    controller->Weapons.resize(2);
    // With two weapons the formula gives (2 - 1) / 2 = 0 and there is no middle one, so this is a
    // case of its own: the second weapon is the one at risk.
    controller->LostHalfOfAllWeapon();
    EXPECT_EQ(controller->Weapons.size(), 2u);
    bat->Unique = false;
    controller->LostHalfOfAllWeapon();
    EXPECT_EQ(Names(), "Fist");
    EXPECT_FALSE(BaseProfile::GetValue<bool>("Bat"));
}

// Losing a weapon does more than take it off the list: the ownership flag, the stored bullets and
// the rounds in the weapon are all cleared, and the fist is selected.
TEST_F(SelectionTest, TheCurrentWeaponIsLostUnlessUnique) {
    BaseProfile::StoreValue<bool>(true, "M4A1");
    controller->LostCurrentWeapon();
    EXPECT_EQ(Names(), "Fist,M4MB,Bat") << "the bare hands are unique";
    controller->InitWeapon("M4MB");
    controller->LostCurrentWeapon();
    EXPECT_FALSE(BaseProfile::GetValue<bool>("M4A1"));
    EXPECT_EQ(BaseProfile::GetValue<int>("M4A1Bullets"), 0);
    EXPECT_EQ(rifle->AmmoCount(), 0);
    EXPECT_EQ(controller->CurrentWeapon(), fist);
    EXPECT_EQ(Names(), "Fist,Bat");
}

// One state without a motion or a hook. The test calls the hook itself, so the graph only has to
// supply the ShootSpeed parameter.
const char* kShootingController = R"({
  "parameters": [{"name": "ShootSpeed", "type": "Float", "default": 1}],
  "layers": [{"states": [{"name": "Shoot"}]}]
})";

// Drives the hook by hand with chosen state times, so the moments of firing do not depend on
// frames or on a clip's length.
TEST_F(SelectionTest, TheShootingStateFiresOnItsFirstUpdateAndAgainPastNineTenths) {
    std::string error;
    engine::AnimatorController* graph =
        engine::AnimatorController::Parse(kShootingController, "test/shoot.json", error);
    ASSERT_NE(graph, nullptr) << error;
    engine::Assets::Put("test/shoot.json", typeid(engine::AnimatorController), graph);
    auto* animator = player->GetGameObject()->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(graph);

    HitEntity* enemy = Entity("Enemy", Faction::Gang, Vector3(0, 0, 10));
    // Enough health to outlast every shot, so the victim cannot die halfway through the sequence.
    enemy->Health.Max = enemy->Health.Current = 1000;
    controller->InitWeapon("M4MB");
    rifle->AttackDelay = 0;
    controller->Attack(enemy);
    ShootingAssistant hook;
    engine::AnimatorStateInfo info;
    hook.OnStateEnter(animator, info, 0);
    EXPECT_EQ(hook.weaponController.Get(), controller);
    // The speed is 1 / delay, so 0.25 s gives 4. The earlier entry with a delay of 0 shows that
    // this value is accepted too.
    rifle->AttackDelay = 0.25f;
    hook.OnStateEnter(animator, info, 0);
    EXPECT_FLOAT_EQ(animator->GetFloat("ShootSpeed"), 4);
    // With no delay the rifle never refuses a shot, so the counts below show when the hook itself
    // decides to fire.
    rifle->AttackDelay = 0;

    // The first update fires, and the one at 0.5 does not. The first update past 0.9, at 0.95,
    // does not fire yet, but each one after it does, also beyond 1.
    const struct {
        float normalizedTime;
        int shots;
    } updates[] = {{0.1f, 1}, {0.5f, 1}, {0.95f, 1}, {0.96f, 2}, {0.97f, 3}, {1.2f, 4}};
    for (const auto& u : updates) {
        info.normalizedTime = u.normalizedTime;
        hook.OnStateUpdate(animator, info, 0);
        EXPECT_EQ(10 - rifle->AmmoInCartridgeCount(), u.shots) << "at " << u.normalizedTime;
    }

    engine::LogCapture log;
    // A hook on an object without a weapon controller logs an error on entry and does not crash.
    ShootingAssistant lonely;
    lonely.OnStateEnter(GameObject("Lonely")->AddComponent<engine::Animator>(), info, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't find WeaponController"));
    // Empties the shared asset cache, so the graph stored under this path does not reach later
    // tests.
    engine::Assets::ClearCache();
}

// Here the state has a clip, takes its speed from ShootSpeed and names the hook by its type, so
// the animator creates and calls the hook itself.
const char* kLoopingShoot = R"({
  "parameters": [{"name": "ShootSpeed", "type": "Float", "default": 1}],
  "layers": [{"states": [{"name": "Shoot", "motion": "test/shoot-clip", "speedParameter": "ShootSpeed",
                          "hooks": [{"type": "DunorGame.Character.ShootingAssistant"}]}]}]
})";

TEST_F(SelectionTest, ALoopingShootingStateOfTheAnimatorFiresAsOftenAsTheWeaponAllows) {
    // Both steps come first: the hook's type has to be known by name, and the module is what
    // updates animators during a frame.
    engine::RegisterAnimTypes();
    engine::AnimModule::Install(Rt());
    auto* clip = new engine::AnimationClip();
    clip->SetName("test/shoot-clip");
    clip->length = 0.5f;
    clip->wrapMode = engine::WrapMode::Loop;
    clip->Finish();
    // Stored under the path that the state's motion names, before the graph is used.
    engine::Assets::Put("test/shoot-clip", typeid(engine::AnimationClip), clip);
    std::string error;
    engine::AnimatorController* graph =
        engine::AnimatorController::Parse(kLoopingShoot, "test/loop.json", error);
    ASSERT_NE(graph, nullptr) << error;
    engine::Assets::Put("test/loop.json", typeid(engine::AnimatorController), graph);

    HitEntity* enemy = Entity("Enemy", Faction::Gang, Vector3(0, 0, 10));
    enemy->Health.Max = enemy->Health.Current = 1000;
    controller->InitWeapon("M4MB");
    rifle->AttackDelay = 0.5f;  // ShootSpeed 2: the 0.5 s clip plays in 0.25 s
    // The delay and the attack are set before the animator gets its graph, since entering the
    // state reads the delay and the first update already fires.
    controller->Attack(enemy);
    auto* animator = player->GetGameObject()->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(graph);
    Ticks(5);  // 0.1 s: the state's first update fired
    EXPECT_FLOAT_EQ(animator->GetFloat("ShootSpeed"), 2);
    EXPECT_EQ(rifle->AmmoInCartridgeCount(), 9);
    // At double speed, 0.9 of the state is reached after 0.225 s, and from then on the hook keeps
    // trying. The rifle accepts a shot only when 0.5 s have passed since the last, so by 0.6 s
    // there is one more and not several.
    Ticks(10);  // 0.3 s: past 0.9 of the state, but the rifle cools down for 0.5 s
    EXPECT_EQ(rifle->AmmoInCartridgeCount(), 9);
    Ticks(15);  // 0.6 s: past its cooldown it fires again
    EXPECT_EQ(rifle->AmmoInCartridgeCount(), 8);
    engine::Assets::ClearCache();
}

// One capture serves both halves, so the check that AmmoText is not mentioned has to come before
// the second Initialization. A controller without an owner is not the player's and is not asked
// for a counter.
TEST_F(SelectionTest, ThePlayerWithoutACounterAndAControllerWithoutOwnerAreLogged) {
    engine::LogCapture log;
    auto* lonely = GameObject("NoOwner")->AddComponent<WeaponController>();
    lonely->Initialization();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't find owner!"));
    EXPECT_FALSE(log.Contains("AmmoText is not set"));
    controller->AmmoText = nullptr;
    controller->Initialization();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AmmoText is not set"));
}

}  // namespace
}  // namespace weapons_test
