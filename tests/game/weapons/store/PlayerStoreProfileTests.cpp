// The weapon store profile: owned weapons and their ammunition in the profile store, bought, lost,
// surviving a restart, and a bad stored row costing only itself.
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "tests/game/weapons/controller/PlayerWeaponsFixture.h"

namespace weapons_test {
namespace {

class StoreTest : public PlayerWeaponsTest {
  protected:
    // The player as a new run builds it from the template.
    void RestartAndRebuild() {
        // The order matters: the store is saved while the player still exists, and the tick lets
        // the deferred destruction happen before the restart. The old weapons are gone afterwards,
        // so a test must use the fixture's pointers anew and not its own copies.
        SaveCycle();
        engine::Destroy(player->GetGameObject());
        Tick();
        Restart();
        MakePlayer();
    }
};

TEST_F(StoreTest, TheInstanceIsThereOnlyAfterThePlayersStartUp) {
    // Asking too early throws instead of giving null. `FAIL` returns from the test, so a missing
    // exception is not mistaken for the expected one.
    try {
        PlayerStoreProfile::Instance();
        FAIL() << "no instance yet";
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "PlayerStoreProfile is not initialized");
    }
    MakePlayer();
    EXPECT_EQ(PlayerStoreProfile::Instance(), profile);
}

TEST_F(StoreTest, ANewPlayerOwnsOnlyTheWeaponsOfItsTemplate) {
    MakePlayer();
    EXPECT_EQ(Names(), "Fist,M4MB,Bat");
    EXPECT_EQ(glock->WeaponNameInList, WeaponNameList::Glock);
    // This read also writes: the missing flag is stored with its default, which the next check
    // relies on.
    EXPECT_FALSE(profile->GetWeaponAvaible("Glock"));
    EXPECT_TRUE(BaseProfile::HasValue("Glock")) << "a read that misses stores the default";
    EXPECT_EQ(profile->GetWeaponAmmo("Knife"), 0);
    EXPECT_EQ(BaseProfile::GetValue<int>("KnifeBullets"), 0) << "no entry: the plain key, stored on the miss";
}

TEST_F(StoreTest, BuyingAndLosingAPistol) {
    MakePlayer();
    // The rifle is taken in hand first, so that the check after the purchase can show that the
    // selection has not moved.
    controller->InitWeapon("M4MB");
    profile->ChangeWeaponStatus("Glock", true);
    EXPECT_TRUE(BaseProfile::GetValue<bool>("Glock"));
    EXPECT_EQ(glock->AmmoOutOfCartridgeCount, 7) << "one cartridge's worth";
    EXPECT_EQ(BaseProfile::GetValue<int>("GlockBullets"), 7);
    EXPECT_EQ(Names(), "Fist,M4MB,Bat,Glock");
    EXPECT_EQ(controller->CurrentWeapon(), rifle) << "buying does not select";

    // The pistol has to be in hand when it is lost, since this is the case in which the controller
    // must fall back to the fist.
    controller->InitWeapon("Glock");
    profile->ChangeWeaponStatus("Glock", false);
    EXPECT_FALSE(BaseProfile::GetValue<bool>("Glock"));
    EXPECT_EQ(glock->AmmoCount(), 0);
    EXPECT_EQ(BaseProfile::GetValue<int>("GlockBullets"), 0);
    EXPECT_EQ(controller->CurrentWeapon(), fist);
    EXPECT_EQ(Names(), "Fist,M4MB,Bat");

    // The bat was not the weapon in hand and has no ammunition, so only its flag and its place in
    // the list change.
    profile->ChangeWeaponStatus("Bat", false);
    EXPECT_FALSE(BaseProfile::GetValue<bool>("Bat"));
    EXPECT_FALSE(BaseProfile::HasValue("BatBullets")) << "a melee weapon has no ammunition";
    EXPECT_EQ(Names(), "Fist,M4MB");
    profile->ChangeWeaponStatus("Railgun", true);  // no entry bears it: nothing
    EXPECT_FALSE(BaseProfile::HasValue("Railgun"));
}

TEST_F(StoreTest, OwnedWeaponsAndTheirAmmunitionSurviveARestart) {
    MakePlayer();
    profile->ChangeWeaponStatus("Glock", true);
    profile->ChangeWeaponStatus("Shotgun", true);
    // Rounds on top of what the purchase brought. The 8 expected after the restart are the sum of
    // both.
    profile->ChangeWeaponBullets("Shotgun", true);
    // Stored although the rifle is not marked as owned. The value has no effect on the first
    // rebuild and counts only once the flag below is set.
    profile->SaveWeaponsAmmo(rifle, 17);
    RestartAndRebuild();
    EXPECT_EQ(Names(), "Fist,M4MB,Bat,Glock,Shotgun");
    EXPECT_EQ(glock->AmmoOutOfCartridgeCount, 7);
    EXPECT_EQ(shotgun->AmmoOutOfCartridgeCount, 8);
    EXPECT_EQ(rifle->AmmoCount(), 30) << "the rifle is not a stored weapon of this player";
    // The rifle is listed as M4MB but its ownership flag is kept under M4A1, so it is now both
    // part of the template and owned, and must still appear only once.
    BaseProfile::StoreValue<bool>(true, "M4A1");
    RestartAndRebuild();
    EXPECT_EQ(rifle->AmmoCount(), 17) << "owned: its ammunition is the stored one";
    EXPECT_EQ(Names(), "Fist,M4MB,Bat,Glock,Shotgun") << "listed once though found and owned";
}

TEST_F(StoreTest, AnUnreadableRowIsLoggedAndCostsOnlyItself) {
    // The rows are written before the player exists, because they are read while it starts up. The
    // Glock has a good flag and bad ammunition, the Shotgun the reverse, and the Bat is sound
    // throughout.
    BaseProfile::StoreValue<bool>(true, "Glock");
    BaseProfile::StoreValue<std::string>("lots", "GlockBullets");
    BaseProfile::StoreValue<std::string>("maybe", "Shotgun");
    BaseProfile::StoreValue<bool>(true, "Bat");
    BaseProfile::StoreValue<int>(12, "ShotgunBullets");
    // Has to be in place before `MakePlayer`, where the errors are logged.
    engine::LogCapture log;
    MakePlayer();
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "The stored weapon value \"GlockBullets\" cannot be read"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The stored weapon value \"Shotgun\" cannot be read"));
    EXPECT_EQ(Names(), "Fist,M4MB,Bat,Glock") << "the readable flags still count";
    // Owned but empty: ammunition that cannot be read counts as none and does not cost the player
    // the weapon.
    EXPECT_EQ(glock->AmmoOutOfCartridgeCount, 0);
    // A missing row is filled with the default on reading, but an unreadable one keeps its
    // content.
    EXPECT_EQ(BaseProfile::GetValue<std::string>("GlockBullets"), "lots") << "left for a later write";
    EXPECT_EQ(BaseProfile::GetValue<int>("ShotgunBullets"), 12);
    profile->ChangeWeaponBullets("Glock", true);
    // The count in memory was 0, so one cartridge's worth makes 7, and storing it replaces the
    // text with a number.
    EXPECT_EQ(BaseProfile::GetValue<int>("GlockBullets"), 7) << "the next write mends the row";
}

TEST_F(StoreTest, MoneySharesTheStatsKey) {
    PlayerStoreProfile::SetMoney(350);
    EXPECT_EQ(BaseProfile::GetValue<int>("Money"), 350);
    EXPECT_EQ(PlayerStoreProfile::Money(), 350);
    BaseProfile::StoreValue<std::string>("broke", "Money");
    // An amount that cannot be read counts as 0, and no exception reaches the caller.
    EXPECT_EQ(PlayerStoreProfile::Money(), 0);
}

TEST_F(StoreTest, TheProfileResetForgetsOwnershipButKeepsAmmunition) {
    MakePlayer();
    profile->ChangeWeaponStatus("Glock", true);
    BaseProfile::ClearBaseProfileWithoutSystemSettings();
    EXPECT_FALSE(profile->GetWeaponAvaible("Glock"));
    // The 7 rounds come from the purchase. Ownership and ammunition are separate rows, and the
    // reset removes only the first.
    EXPECT_EQ(profile->GetWeaponAmmo("Glock"), 7);
}

}  // namespace
}  // namespace weapons_test
