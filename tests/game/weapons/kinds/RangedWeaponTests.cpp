// Ranged weapons apart from their casts: the fire state, ammunition, reloads and their events and
// writes, putting a gun away, scatter, helps for empty guns, and the minigun and energy variants.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/npc/status/BaseStatusNPC.h"
#include "tests/game/weapons/kinds/GunFixture.h"

namespace characters_test {
namespace {

using DunorGame::Character::Player;
using DunorGame::GlobalComponent::HelpfulAds::HelpfullAdsType;
using DunorGame::Weapon::EnergyAmmoContainer;
using DunorGame::Weapon::EnergyAmmoRangedWeapon;
using DunorGame::Weapon::JointAmmoContainer;
using DunorGame::Weapon::MinigunRangedWeapon;

// Follows one reload from the first question to the last write. The reserve of 5 is smaller than
// the capacity of 7, so all of it moves and the cartridge ends only partly filled.
TEST_F(GunTest, AnEmptyPistolReloadsFromItsReserveThenTellsAndStoresInThatOrder) {
    Player* player = EmbodiedPlayer();
    RecordingAmmoStore* store = Store(player);
    RangedWeapon* pistol = Gun(player, 0, 5, 7);
    std::vector<std::string> log;
    // Store and events write into the same list, which is what makes their order comparable. They
    // are connected after Gun has returned, so writes made during set-up do not appear in it.
    store->log = &log;
    pistol->RechargeStartedEvent = [&](DunorGame::Weapon::Weapon*) { log.push_back("started"); };
    pistol->AmmoChangedEvent = [&](DunorGame::Weapon::Weapon*) { log.push_back("ammo"); };
    pistol->RechargeSuccessfullEvent = [&](DunorGame::Weapon::Weapon*) { log.push_back("reloaded"); };

    // Asking for the fire state is not a plain query: on an empty gun with a reserve it starts the
    // reload. Asking again while that runs reports Recharge without restarting it, hence the
    // single "started" in the log.
    EXPECT_EQ(pistol->GetRangedAttackState(), RangedAttackState::Recharge);
    EXPECT_TRUE(pistol->IsRecharging);
    Ticks(25);  // 0.5 s of the 1 s reload
    EXPECT_EQ(pistol->GetRangedAttackState(), RangedAttackState::Recharge);
    EXPECT_NEAR(pistol->GetRechargeStatus(), 0.5f, 1e-4f);
    // Together with the 25 frames before, this makes 1.02 s, just past the end of the reload.
    Ticks(26);
    EXPECT_FALSE(pistol->IsRecharging);
    EXPECT_EQ(pistol->AmmoInCartridgeCount(), 5);
    EXPECT_EQ(pistol->AmmoOutOfCartridgeCount, 0);
    EXPECT_EQ(pistol->AmmoCountText(), "5 / 0");
    // The cartridge count has changed before listeners hear of it, and the store is written last,
    // with cartridge and reserve together: 5 + 0.
    EXPECT_EQ(log, (std::vector<std::string>{"started", "ammo", "reloaded", "store 5"}));
    Ticks(24);
    // 75 frames are 1.5 s since the start, and the status goes on counting in units of the 1 s
    // reload. It means progress only while IsRecharging is true.
    EXPECT_NEAR(pistol->GetRechargeStatus(), 1.5f, 0.011f) << "not clamped after the end";
    EXPECT_EQ(pistol->GetRangedAttackState(), RangedAttackState::Shoot);
}

TEST_F(GunTest, AReloadStartsOnlyWhenTheCartridgeCanTakeSomething) {
    struct Case {
        const char* name;
        int cartridge;
        int reserve;
        bool finite;
        // Zero could be a real count, so a missing container is marked by -1 and the gun's
        // container pointer then stays null.
        int container;  // -1: no shared container
        RangedAttackState state;
        int cartridgeAfter;
        int reserveAfter;
    };
    // A reload needs an empty cartridge and a source to fill it. Two bullets with 20 in reserve
    // just shoot, and zero with nothing in reserve is Idle. A gun without finite ammunition fills
    // to 7 while its reserve stays 0; one with a container takes its 3 from there and leaves the
    // gun's own reserve out of it.
    const Case cases[] = {
        {"full cartridge", 7, 5, true, -1, RangedAttackState::Shoot, 7, 5},
        {"empty reserve", 0, 0, true, -1, RangedAttackState::Idle, 0, 0},
        {"refills by itself", 0, 0, false, -1, RangedAttackState::Recharge, 7, 0},
        {"more than fits", 2, 20, true, -1, RangedAttackState::Shoot, 2, 20},
        {"shared container", 0, 0, true, 3, RangedAttackState::Recharge, 3, 0},
    };
    for (const Case& c : cases) {
        HitEntity* thug = Fighter("Thug", Faction::Gang, Vector3::Zero());
        JointAmmoContainer* shared = nullptr;
        if (c.container >= 0) {
            shared = thug->GetGameObject()->AddComponent<JointAmmoContainer>();
            shared->ammoCount = c.container;
        }
        RangedWeapon* gun = Gun(thug, c.cartridge, c.reserve, 7);
        gun->IsFiniteAmmo = c.finite;
        gun->AmmoContainer = shared;
        EXPECT_EQ(gun->GetRangedAttackState(), c.state) << c.name;
        // 1.1 s outlasts the 1 s reload. The counts after it also show that a state other than
        // Recharge moved no bullets.
        Ticks(55);
        EXPECT_EQ(gun->AmmoInCartridgeCount(), c.cartridgeAfter) << c.name;
        // With a shared container the remaining ammunition is the container's, so that is where it
        // is read.
        EXPECT_EQ(shared ? shared->AmmoCount() : gun->AmmoOutOfCartridgeCount, c.reserveAfter) << c.name;
        thug->GetGameObject()->SetActive(false);
    }
}

TEST_F(GunTest, PuttingAGunAwayReturnsItsCartridgeAndStoresTheWholeAmmunition) {
    Player* player = EmbodiedPlayer();
    RecordingAmmoStore* store = Store(player);
    RangedWeapon* finite = Gun(player, 4, 10);
    // The 4 in the cartridge go back to the reserve, 4 + 10 = 14, and the total is written.
    // Nothing is lost, because the next Init draws from that reserve.
    finite->DeInit();
    EXPECT_EQ(finite->AmmoInCartridgeCount(), 0);
    EXPECT_EQ(finite->AmmoOutOfCartridgeCount, 14);
    ASSERT_FALSE(store->saves.empty());
    EXPECT_EQ(store->saves.back(), std::make_pair(static_cast<const DunorGame::Weapon::Weapon*>(finite), 14));
    finite->Init();
    // Init fills the cartridge without a reload delay, and the 7 bullets come off the reserve: 14
    // - 7 = 7.
    EXPECT_EQ(finite->AmmoInCartridgeCount(), 7) << "taken up again, the cartridge is filled at once";
    EXPECT_EQ(finite->AmmoOutOfCartridgeCount, 7);

    RangedWeapon* endless = Gun(player, 4, 0);
    endless->IsFiniteAmmo = false;
    // Counted after Gun has returned, so only a write made by DeInit could change it.
    const size_t saves = store->saves.size();
    endless->DeInit();
    EXPECT_EQ(endless->AmmoInCartridgeCount(), 0);
    EXPECT_EQ(store->saves.size(), saves) << "nothing to store for a gun that refills by itself";
}

TEST_F(GunTest, APlayersAmmunitionIsStoredEveryFiveSeconds) {
    Player* player = EmbodiedPlayer();
    RecordingAmmoStore* store = Store(player);
    RangedWeapon* gun = Gun(player, 3, 9);
    // Writes made while the gun was taken up are dropped, leaving only the periodic ones to be
    // counted.
    store->saves.clear();
    Ticks(240);  // 4.8 s
    EXPECT_TRUE(store->saves.empty());
    // 5.3 s in all, past the first interval. The amount is the whole ammunition, 3 + 9 = 12, not
    // just the cartridge.
    Ticks(25);
    ASSERT_EQ(store->saves.size(), 1u);
    EXPECT_EQ(store->saves[0].second, 12);
    // Another 5 s brings exactly one further write: the interval starts over after each of them.
    Ticks(250);
    EXPECT_EQ(store->saves.size(), 2u);

    // An NPC's gun keeps no books.
    HitEntity* thug = Fighter("Thug", Faction::Gang, Vector3(5, 0, 0));
    RecordingAmmoStore* thugStore = Store(thug);
    Gun(thug, 3, 9);
    thugStore->saves.clear();
    // 6 s is longer than the interval, so a periodic write would have happened by now if NPCs had
    // one.
    Ticks(300);
    EXPECT_TRUE(thugStore->saves.empty());
    (void)gun;
}

TEST_F(GunTest, AFriendInTheLineOfFireStopsTheShotBeforeAnythingElseIsAsked) {
    struct Case {
        const char* name;
        Faction inFront;
        int cartridge;
        RangedAttackState state;
    };
    // The owner is police: civilians are its friends, the gang its enemy.
    const Case cases[] = {{"friend", Faction::Civilian, 5, RangedAttackState::ShootInFriendly},
                          {"friend, empty gun", Faction::Civilian, 0, RangedAttackState::ShootInFriendly},
                          {"enemy", Faction::Gang, 5, RangedAttackState::Shoot},
                          {"nobody", Faction::NoneFaction, 5, RangedAttackState::Shoot}};
    for (const Case& c : cases) {
        HitEntity* cop = Fighter("Cop", Faction::Police, Vector3::Zero());
        HitEntity* other = Fighter("Other", c.inFront, Vector3(0, 0, 8));
        if (c.inFront == Faction::NoneFaction) other->GetGameObject()->SetActive(false);
        RangedWeapon* gun = Gun(cop, c.cartridge, 5);
        gun->AttackDistance = 20;
        Tick();
        // The friend is looked for before the ammunition. With an empty cartridge and 5 in reserve
        // the answer is still ShootInFriendly, and the reload that the empty gun would otherwise
        // begin is not started.
        EXPECT_EQ(gun->GetRangedAttackState(), c.state) << c.name;
        EXPECT_FALSE(gun->IsRecharging) << c.name;
        // 25 m is beyond the reach of 20 m. Only the friendly state is ruled out here, because the
        // empty gun goes on to reload while the others shoot.
        other->GetTransform()->SetPosition(Vector3(0, 0, 25));
        Tick();
        EXPECT_NE(gun->GetRangedAttackState(), RangedAttackState::ShootInFriendly)
            << c.name << ": beyond the reach";
        cop->GetGameObject()->SetActive(false);
        other->GetGameObject()->SetActive(false);
    }
}

TEST_F(GunTest, WithoutATargetingServiceAShotSpendsItsBulletAndRaisesNoAlarm) {
    HitEntity* thug = Fighter("Thug", Faction::Gang, Vector3::Zero());
    auto* witness = Entity<BaseStatusNPC>("Witness", Faction::Police, Vector3(3, 0, 0));
    int alarms = 0;
    witness->OnHitAlarmEvent.Add([&](HitEntity*) { ++alarms; });
    RangedWeapon* gun = Gun(thug, 3, 0);
    int performed = 0;
    int after = 0;
    gun->PerformAttackEvent = [&](DunorGame::Weapon::Weapon*) { ++performed; };
    gun->AfterAttackEvent = [&](DunorGame::Weapon::Weapon*) { ++after; };
    gun->Attack(thug, Vector3::Forward());
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 2);
    // The shot counts as performed even though nothing could be cast. AfterAttackEvent belongs to
    // a cast that was made, so it stays at 0.
    EXPECT_EQ(performed, 1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(alarms, 0);
    // No frame lies between the two calls, so the second one is refused and costs no bullet.
    gun->Attack(thug, Vector3::Forward());
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 2) << "within the attack delay";
}

TEST_F(GunTest, ScatterIsTwoDrawsOnTheOwnersOrTheMuzzlesAxesScaledByThePlayersStat) {
    HitEntity* thug = Fighter("Thug", Faction::Gang, Vector3::Zero());
    // Turned a quarter about y, the owner's right is world -z while its up stays +y. Expected
    // vectors on the world's own axes would therefore fail.
    thug->GetTransform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    RangedWeapon* gun = Gun(thug, 3, 0);
    // A scatter level of zero gives exactly the zero vector, with no rounding left over.
    EXPECT_EQ(gun->GetScatterVector(), Vector3::Zero());
    gun->ScatterLevel = 0.5f;
    gun->Muzzle->SetLocalRotation(
        engine::Quaternion::Euler(-90, 0, 0));  // muzzle up: its up is the owner's back
    struct Case {
        const char* name;
        bool fromMuzzle;
        Vector3 right;
        Vector3 up;
    };
    // Tipping the muzzle up leaves its right axis alone and sends its up axis to the owner's back,
    // which is world -x. The two rows therefore differ only in the axis of the second draw.
    const Case cases[] = {{"owner", false, Vector3(0, 0, -1), Vector3(0, 1, 0)},
                          {"muzzle", true, Vector3(0, 0, -1), Vector3(-1, 0, 0)}};
    for (const Case& c : cases) {
        gun->scatterCalculateFromMuzzle = c.fromMuzzle;
        // The seed is set twice: the first run predicts the two draws, the second lets the gun
        // make the same ones. The first draw goes to the right axis and the second to the up axis;
        // swapping them in the weapon breaks this test.
        engine::Random::InitState(11);
        const float a = engine::Random::Range(-0.5f, 0.5f);
        const float b = engine::Random::Range(-0.5f, 0.5f);
        engine::Random::InitState(11);
        const Vector3 s = gun->GetScatterVector();
        const Vector3 want = c.right * a + c.up * b;
        EXPECT_NEAR((s - want).Magnitude(), 0, 1e-4f) << c.name;
    }

    Player* player = EmbodiedPlayer(Vector3(10, 0, 0));
    SetStat(player, DunorGame::Character::Stats::StatsList::ScatterBullets, 2);
    RangedWeapon* own = Gun(player, 3, 0);
    own->ScatterLevel = 0.5f;
    engine::Random::InitState(3);
    // The player's range is the level times the stat, 0.5 x 2 = 1, on both sides of zero. The
    // player is not turned, so the draws are simply x and y.
    const float a = engine::Random::Range(-1.0f, 1.0f);
    const float b = engine::Random::Range(-1.0f, 1.0f);
    engine::Random::InitState(3);
    EXPECT_NEAR((own->GetScatterVector() - Vector3(a, b, 0)).Magnitude(), 0, 1e-4f) << "0.5 x the stat of 2";
}

TEST_F(GunTest, AnEmptyPlayersGunAsksForTheHelpItsAmmunitionNeeds) {
    auto* helps = GameObject("Helps")->AddComponent<RecordingHelps>();
    struct Case {
        const char* name;
        bool energy;
        bool finite;
        int reserve;
        std::vector<HelpfullAdsType> offered;
    };
    // Help is asked for only when a finite gun has nothing left to fill its cartridge from. The
    // energy cost decides which kind: stamina in place of bullets. With 4 in reserve the empty gun
    // reloads and asks for nothing.
    const Case cases[] = {{"bullets", false, true, 0, {HelpfullAdsType::Ammo}},
                          {"stamina", true, true, 0, {HelpfullAdsType::Stamina}},
                          {"refills by itself", false, false, 0, {}},
                          {"reserve left", false, true, 4, {}}};
    for (const Case& c : cases) {
        Player* player = EmbodiedPlayer();
        RangedWeapon* gun = Gun(player, 0, c.reserve);
        gun->HasEnergyCost = c.energy;
        gun->IsFiniteAmmo = c.finite;
        // Only what the fire state asks for: the player may ask for stamina on its own.
        helps->offered.clear();
        // Called for its side effect; the state it returns does not matter here.
        gun->GetRangedAttackState();
        EXPECT_EQ(helps->offered, c.offered) << c.name;
        player->GetGameObject()->SetActive(false);
    }
    HitEntity* thug = Fighter("Thug", Faction::Gang, Vector3::Zero());
    helps->offered.clear();
    Gun(thug, 0, 0)->GetRangedAttackState();
    EXPECT_TRUE(helps->offered.empty()) << "only the player is offered help";
}

TEST_F(GunTest, AnEnergyCostLowersThePlayersStaminaInsteadOfTheCartridge) {
    Player* player = EmbodiedPlayer();
    player->stats.stamina.Max = player->stats.stamina.Current = 100;
    RangedWeapon* gun = Gun(player, 3, 0);
    gun->HasEnergyCost = true;
    gun->EnergyCost = 10;
    // The shot is paid with 10 stamina, 100 to 90, and the cartridge keeps its 3 bullets.
    gun->Attack(player, Vector3::Forward());
    EXPECT_FLOAT_EQ(player->stats.stamina.Current, 90);
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 3);
    // A positive change goes past the energy cost and the cartridge straight to the reserve, 0 +
    // 4.
    gun->ChangeAmmo(4);
    EXPECT_EQ(gun->AmmoOutOfCartridgeCount, 4) << "a gain goes to the reserve";
}

TEST_F(GunTest, ATransformedPlayersCartridgeIsItsStaminaByTheEnergyCost) {
    Player* player = EmbodiedPlayer();
    player->stats.stamina.Max = 100;
    RangedWeapon* gun = Gun(player, 3, 0, 7);
    gun->HasEnergyCost = true;
    // The count is the stamina divided by the cost, rounded down: 10 / 4 gives 2 and 3.9 / 4 gives
    // 0. A cost of 0 is counted as 1, which avoids a division by zero and turns 7.5 into 7. On
    // foot the stamina plays no part.
    struct Case {
        const char* name;
        bool transformer;
        float stamina, cost;
        int cartridge;
    } cases[] = {
        {"on foot the cartridge is its own", false, 10, 4, 3},
        {"a robot: 10 stamina at 4 a bullet", true, 10, 4, 2},
        {"a robot with less than one bullet's stamina", true, 3.9f, 4, 0},
        {"a robot's free gun counts one stamina a bullet", true, 7.5f, 0, 7},
    };
    for (const Case& c : cases) {
        player->IsTransformer = c.transformer;
        player->stats.stamina.Current = c.stamina;
        gun->EnergyCost = c.cost;
        EXPECT_EQ(gun->AmmoInCartridgeCount(), c.cartridge) << c.name;
        // Emptiness follows the same count, so the robot's gun is empty at 3.9 stamina although
        // its cartridge still holds 3.
        EXPECT_EQ(gun->IsCartridgeEmpty(), c.cartridge == 0) << c.name;
        EXPECT_EQ(gun->AmmoCountText(), "3 / 0") << c.name << ": the counter shows the cartridge it holds";
    }
    // A shot costs the robot one bullet's stamina: 12 at 4 a bullet is 3 bullets, then 2.
    player->IsTransformer = true;
    player->stats.stamina.Current = 12;
    gun->EnergyCost = 4;
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 3);
    gun->Attack(player, Vector3::Forward());
    EXPECT_FLOAT_EQ(player->stats.stamina.Current, 8);
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 2);
    // 0.2 s outlasts the attack delay, so the state now depends on the ammunition alone.
    Ticks(10);
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Shoot);
    player->stats.stamina.Current = 0;
    // The cartridge still holds its 3 bullets, so the refusal comes from the stamina alone.
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Idle) << "out of stamina the robot cannot fire";
}

TEST_F(GunTest, AnEnergyGunCountsStaminaForThePlayerAndNeverReloads) {
    auto* helps = GameObject("Helps")->AddComponent<RecordingHelps>();
    Player* player = EmbodiedPlayer();
    player->stats.stamina.Max = 100;
    player->stats.stamina.Current = 25;
    auto* blaster = Gun<EnergyAmmoRangedWeapon>(player, 0, 0);
    // 25 stamina at 10 a shot makes 2 shots; the 5 left over are not enough for a third. There is
    // no reserve, which is why the text is a single number.
    blaster->EnergyPerShot = 10;
    EXPECT_EQ(blaster->AmmoInCartridgeCount(), 2);
    EXPECT_EQ(blaster->AmmoCount(), 2);
    EXPECT_EQ(blaster->AmmoCountText(), "2");
    EXPECT_EQ(blaster->GetRangedAttackState(), RangedAttackState::Shoot);
    blaster->Attack(player, Vector3::Forward());
    EXPECT_FLOAT_EQ(player->stats.stamina.Current, 15);
    Ticks(10);
    // The second shot takes the stamina from 15 to 5, less than one shot needs, and the count
    // drops to 0.
    blaster->Attack(player, Vector3::Forward());
    EXPECT_EQ(blaster->AmmoInCartridgeCount(), 0);
    // Waits out the attack delay, so the Idle below is due to the missing stamina and not to the
    // last shot.
    Ticks(10);
    helps->offered.clear();
    EXPECT_EQ(blaster->GetRangedAttackState(), RangedAttackState::Idle);
    EXPECT_FALSE(blaster->IsRecharging);
    // This gun's fire state asks for no help, unlike an ordinary gun with an energy cost. The list
    // was cleared just before, because the player may have asked for stamina by itself.
    EXPECT_TRUE(helps->offered.empty());

    HitEntity* thug = Fighter("Thug", Faction::Gang, Vector3(5, 0, 0));
    // In an NPC's hands the count is the number it was given, not a stamina. Neither a shot nor
    // DeInit lowers it, whereas a player's ordinary gun is emptied when put away.
    auto* theirs = Gun<EnergyAmmoRangedWeapon>(thug, 2, 0);
    theirs->Attack(thug, Vector3::Forward());
    EXPECT_EQ(theirs->AmmoInCartridgeCount(), 2) << "an NPC's energy gun never runs dry";
    theirs->DeInit();
    EXPECT_EQ(theirs->AmmoInCartridgeCount(), 2) << "nor is it discharged";
}

TEST_F(GunTest, APlayersEnergyContainerReadsTheStaminaButReloadsTakeFromItsOwnCount) {
    Player* player = EmbodiedPlayer();
    player->stats.stamina.Max = 100;
    player->stats.stamina.Current = 42.7f;
    engine::GameObject* pack = GameObject("Pack");
    // The pack stays inactive until its fields are set, so the container starts up already knowing
    // that it belongs to the player.
    pack->SetActive(false);
    auto* container = pack->AddComponent<EnergyAmmoContainer>();
    container->IsPlayer = true;
    container->ammoCount = 10;
    pack->SetActive(true);
    // The stamina of 42.7 is cut to whole bullets, and the container's own 10 does not show.
    EXPECT_EQ(container->AmmoCount(), 42);
    RangedWeapon* gun = Gun(player, 0, 0, 7);
    gun->AmmoContainer = container;
    // Called directly to fill the cartridge without waiting for a reload to run.
    gun->RechargeFinish();
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 7);
    // 35 is the stamina reading of 42 less the 7 bullets taken, not 10 less 7. The result goes
    // into the container's own field, and the player's stamina stays as it was.
    EXPECT_EQ(container->ammoCount, 35);
    EXPECT_FLOAT_EQ(player->stats.stamina.Current, 42.7f);
}

TEST_F(GunTest, TheMinigunSpinsUpBeforeItsFirstShotAndSlowsASecondAfterItsLast) {
    HitEntity* thug = Fighter("Thug", Faction::Gang, Vector3::Zero());
    auto* minigun = Gun<MinigunRangedWeapon>(thug, 50, 0, 50);
    engine::GameObject* barrel = GameObject("Barrel");
    barrel->GetTransform()->SetParent(minigun->GetTransform(), false);
    minigun->RotatedObject = barrel->GetTransform();
    // Four polls add up to 0.08 s and fall short of this; the fifth reaches 0.10 s.
    minigun->RotateToShooting = 0.09f;
    // One poll per frame adds the frame's 0.02 s: five polls to spin up, each of them counting as the
    // last attack, so the attack delay of 0.1 s runs from the fifth.
    std::vector<RangedAttackState> states;
    // Asking is what spins the barrel up, so it has to happen once per frame. The fifth poll has
    // index 4; index 9 comes 0.1 s after it and still counts as within the delay, so index 10 is
    // the first to shoot.
    for (int i = 0; i < 11; ++i) {
        states.push_back(minigun->GetRangedAttackState());
        Tick();
    }
    for (int i = 0; i < 10; ++i) EXPECT_EQ(states[static_cast<size_t>(i)], RangedAttackState::Idle) << i;
    EXPECT_EQ(states[10], RangedAttackState::Shoot);
    EXPECT_GT(minigun->currentRotateSpeed, 0.09f);
    const Vector3 before = barrel->GetTransform()->Up();
    // No polls are made during these 0.4 s, yet the barrel goes on turning, since the second of
    // grace has not run out. Its right axis stays put while its up axis moves.
    Ticks(20);
    EXPECT_GT((barrel->GetTransform()->Up() - before).Magnitude(), 0.02f) << "it turns about its own x axis";
    EXPECT_NEAR(barrel->GetTransform()->Right().x, 1, 1e-4f);
    minigun->Attack(thug, Vector3::Forward());
    const float spinning = minigun->currentRotateSpeed;
    // 1.0 s is short of the 0.1 s delay plus the 1 s grace. The ten frames that follow bring it to
    // 1.2 s, past the end, and the speed begins to fall.
    Ticks(50);  // the attack delay plus almost a second
    EXPECT_FLOAT_EQ(minigun->currentRotateSpeed, spinning) << "still at full spin";
    Ticks(10);
    EXPECT_LT(minigun->currentRotateSpeed, spinning);
    minigun->DeInit();
    // Putting the gun away stops the spin at once instead of letting it run down, and the
    // cartridge is emptied as with other guns.
    EXPECT_EQ(minigun->currentRotateSpeed, 0);
    EXPECT_EQ(minigun->AmmoInCartridgeCount(), 0);
}

TEST_F(GunTest, ABigGunHidesItsModelsASecondAfterItWasLastAskedToFire) {
    HitEntity* thug = Fighter("Thug", Faction::Gang, Vector3::Zero());
    RangedWeapon* gun = Gun(thug, 0, 5);
    engine::GameObject* model = GameObject("Model");
    model->GetTransform()->SetParent(gun->GetTransform(), false);
    // Only the objects listed here are shown and hidden; the gun's own object stays active and
    // keeps counting the time.
    gun->WeaponObjects = {model};
    gun->BigGun = true;
    gun->RechargeDelay = 3;
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Recharge);
    // 2 s after the question the models would be hidden already, but the 3 s reload is still
    // running and keeps them in view.
    Ticks(100);
    EXPECT_TRUE(model->ActiveSelf()) << "shown through the reload";
    // 3.2 s in all. The reload ended only about 0.2 s ago and the models are gone, so the second
    // is counted from the last question and not from the end of the reload.
    Ticks(60);
    EXPECT_FALSE(gun->IsRecharging);
    EXPECT_FALSE(model->ActiveSelf());
    gun->GetRangedAttackState();
    // A frame passes between the question and the check, giving the gun its update to bring the
    // models back.
    Tick();
    EXPECT_TRUE(model->ActiveSelf());
}

}  // namespace
}  // namespace characters_test
