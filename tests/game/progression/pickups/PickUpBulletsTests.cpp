// The ammunition pick-up: a cartridge's worth for the weapon it names, stored as the weapon's ammunition.
#include <gtest/gtest.h>

#include "engine/physics/SphereCollider.h"
#include "game/core/profile/BaseProfile.h"
#include "game/progression/pickups/PickUpManager.h"
#include "tests/game/weapons/controller/PlayerWeaponsFixture.h"

namespace weapons_test {
namespace {

using DunorGame::PickUps::BulletsPickup;
using DunorGame::PickUps::PickUp;
using DunorGame::PickUps::PickUpManager;

// Each test makes the player first and then the manager; Place uses `manager` and so may be called
// only after it is set.
class BulletsPickupTest : public PlayerWeaponsTest {
  protected:
    // Returns the placed copy, not the template `b`, so the tests take and check the pooled item.
    PickUp* Place(const char* name, WeaponNameList weapon) {
        engine::GameObject* tpl = Template(name);
        auto* b = tpl->AddComponent<BulletsPickup>();
        b->BulletType = weapon;
        return manager->PlacePickupPrefab(b, Vector3(20, 0, 0));
    }
    PickUpManager* manager = nullptr;
};

// One pick-up adds 7 rounds to the reserve: 7 + 7 = 14. The shotgun stands by to show that other
// weapons get nothing.
TEST_F(BulletsPickupTest, ACartridgeForTheNamedWeaponIsAddedAndStored) {
    MakePlayer();
    manager = GameObject("PickUps")->AddComponent<PickUpManager>();
    profile->ChangeWeaponStatus("Glock", true);
    ASSERT_EQ(glock->AmmoOutOfCartridgeCount, 7);
    PickUp* item = Place("BulletsGlock", WeaponNameList::Glock);
    item->TakePickUp();
    EXPECT_EQ(glock->AmmoOutOfCartridgeCount, 14);
    // The stored number is the new total of 14, not the 7 gained.
    EXPECT_EQ(BaseProfile::GetValue<int>("GlockBullets"), 14);
    EXPECT_EQ(shotgun->AmmoOutOfCartridgeCount, 0) << "only the named weapon";
    EXPECT_FALSE(pool->IsInUse(item->GetGameObject()));
    EXPECT_TRUE(manager->PickupWasTaked(item));
}

// A bat has no cartridge to size the gift by. The item must still count as taken, and the rifle's
// total, noted beforehand, must not move.
TEST_F(BulletsPickupTest, AmmunitionForAWeaponWithoutACartridgeIsTakenAndChangesNothing) {
    MakePlayer();
    manager = GameObject("PickUps")->AddComponent<PickUpManager>();
    const int rifleAmmo = rifle->AmmoCount();
    PickUp* item = Place("BulletsBat", WeaponNameList::Bat);
    item->TakePickUp();
    EXPECT_EQ(rifle->AmmoCount(), rifleAmmo);
    EXPECT_TRUE(manager->PickupWasTaked(item));
}

}  // namespace
}  // namespace weapons_test
