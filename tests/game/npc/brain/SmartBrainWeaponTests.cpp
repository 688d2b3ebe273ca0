// The combat brain with a pistol and a knife: the weapon by distance and ammunition, the long shot at a
// target high above, the sidestep when a friend stands in the line of fire, and the drops on death.
#include <cmath>
#include <string>

#include "game/vehicles/variant/GameManager.h"
#include "tests/game/fakes/PickUpManagerFake.h"
#include "tests/game/npc/brain/BrainFixture.h"

namespace npc_brain_test {
namespace {

using DunorGame::Weapon::WeaponType;

// One distance to the target, with the weapon in hand and the attack distance expected after a
// single tick.
struct RangeCase {
    const char* name;
    float distance;
    WeaponType weapon;
    float attackDistance;
    friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }
};

class WeaponByDistanceTest : public BrainTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(WeaponByDistanceTest, ThePistolBetweenTwoAndFifteenMetresTheKnifeCloserNoChangeFarther) {
    const RangeCase& c = GetParam();
    SmartHumanoidController* brain = Armed({0, 0, 0}, PistolAndKnife());
    ASSERT_NE(brain, nullptr);
    // The row at 25 m expects no change, so it means something only if the pistol is in hand
    // before the tick.
    ASSERT_EQ(brain->WeaponController->CurrentWeaponType(), WeaponType::Ranged) << "starts with the gun";
    brain->AddTarget(Target("Cop", Faction::Police, {0, 0, c.distance}));
    Tick();
    EXPECT_EQ(brain->WeaponController->CurrentWeaponType(), c.weapon);
    // The reach follows the weapon held and not the target: at 25 m it is still the pistol's 15,
    // at 1.5 m the knife's 3.4.
    EXPECT_FLOAT_EQ(brain->AttackDistance(), c.attackDistance);
}

INSTANTIATE_TEST_SUITE_P(Table, WeaponByDistanceTest,
                         ::testing::Values(RangeCase{"TenMetres", 10, WeaponType::Ranged, 15},
                                           RangeCase{"JustOverTwo", 2.1f, WeaponType::Ranged, 15},
                                           RangeCase{"OneAndAHalf", 1.5f, WeaponType::Melee, 3.4f},
                                           RangeCase{"BeyondTheGunsReach", 25, WeaponType::Ranged, 15}),
                         [](const ::testing::TestParamInfo<RangeCase>& info) {
                             // GoogleTest builds the test's name from this, so row names must be
                             // unique and free of spaces and punctuation.
                             return std::string(info.param.name);
                         });

TEST_F(BrainTest, TheKnifeStaysOutBeyondFifteenMetresAndAnEmptyGunIsNeverTakenAgain) {
    // With zero reserve, the cartridge emptied further down leaves the gun with nothing to reload
    // from.
    SmartHumanoidController* brain = Armed({0, 0, 0}, PistolAndKnife(0));
    HitEntity* cop = Target("Cop", Faction::Police, {0, 0, 1.5f});
    brain->AddTarget(cop);
    Tick();
    ASSERT_EQ(brain->WeaponController->CurrentWeaponType(), WeaponType::Melee);
    cop->GetTransform()->SetPosition({0, 0, 20});
    Ticks(2);
    EXPECT_EQ(brain->WeaponController->CurrentWeaponType(), WeaponType::Melee);
    EXPECT_FLOAT_EQ(brain->AttackDistance(), 3.4f);
    cop->GetTransform()->SetPosition({0, 0, 8});
    Tick();
    // The cast doubles as the check that 8 m brought the gun back: with the knife in hand it gives
    // null.
    auto* pistol = dynamic_cast<DunorGame::Weapon::RangedWeapon*>(Current(brain));
    ASSERT_NE(pistol, nullptr);
    EXPECT_FLOAT_EQ(brain->AttackDistance(), 15);
    // The last rounds gone (no reserve): the knife, for good.
    pistol->SetAmmoInCartridgeCount(0);
    // The target has not moved from 8 m, where the pistol was just chosen, so only the missing
    // ammunition can explain the change.
    Tick();
    EXPECT_EQ(brain->WeaponController->CurrentWeaponType(), WeaponType::Melee);
    EXPECT_FLOAT_EQ(brain->AttackDistance(), 3.4f);
    Ticks(5);
    EXPECT_EQ(brain->WeaponController->CurrentWeaponType(), WeaponType::Melee);
}

TEST_F(BrainTest, ATargetHighAboveWithNoPathIsShotFromThreeTimesTheRange) {
    SmartHumanoidController* brain = Armed({0, 0, -10}, PistolAndKnife());
    // 6 m up, off the walkable surface: nothing leads there, only to the spot below.
    HitEntity* roof = Target("Sniper", Faction::Police, {0, 6, 20});
    brain->AddTarget(roof);
    Tick();
    // Three times the pistol's 15. The target is about 30.6 m off (30 along, 6 up), inside 45 but
    // far outside 15.
    EXPECT_FLOAT_EQ(brain->AttackDistance(), 45);
    EXPECT_TRUE(brain->AttackEnemy());
    EXPECT_FALSE(brain->MoveToDestination()) << "within the follow distance it stands and shoots";
    roof->GetTransform()->SetPosition({0, 6, 40});  // 49.5 m to the collider
    Tick();
    EXPECT_FALSE(brain->AttackEnemy());
    EXPECT_TRUE(brain->MoveToDestination()) << "it walks on towards the spot below";
    // The same distance on the ground: the ordinary range, and it does not shoot yet.
    roof->GetTransform()->SetPosition({0, 0, 20});
    // With the height gone the range drops back to 15 in one tick, and a target 30 m off is not
    // fired at.
    Tick();
    EXPECT_FLOAT_EQ(brain->AttackDistance(), 15);
    EXPECT_FALSE(brain->AttackEnemy());
}

TEST_F(BrainTest, AFriendInTheLineOfFireMakesItSidestepForASecondStillFacingTheTarget) {
    engine::Layers::SetName(8, "Character");
    // This static outlives a single test, so a number left by an earlier one is cleared before the
    // brain is armed.
    DunorGame::Weapon::RangedWeapon::charactetLayerNumber = -1;
    SmartHumanoidController* brain = Armed({0, 0, 0}, PistolAndKnife());
    // Both stand on x = 0, the friend at 4 m and the target at 9 m, so the shot would pass through
    // the friend.
    HitEntity* friendly = Target("Mate", Faction::Gang, {0, 0, 4});
    friendly->GetGameObject()->SetLayer(8);
    brain->AddTarget(Target("Cop", Faction::Police, {0, 0, 9}));
    Tick();
    ASSERT_TRUE(brain->AttackEnemy());
    Tick();
    EXPECT_GT(brain->StrafeTimer(), 0.9f);
    EXPECT_FLOAT_EQ(brain->LastInput().InputMove.x, 1);
    EXPECT_GT(brain->LastInput().CamMove.z, 0) << "still facing the target";
    // Clearing the line of fire must not cut the sidestep short: it runs on its timer, still going
    // after 44 more ticks and over after another 8.
    friendly->GetTransform()->SetPosition({6, 0, 4});
    Ticks(44);
    EXPECT_FLOAT_EQ(brain->LastInput().InputMove.x, 1);
    Ticks(8);
    EXPECT_FLOAT_EQ(brain->LastInput().InputMove.x, 0);
    EXPECT_LE(brain->StrafeTimer(), 0);
}

struct DropCase {
    const char* name;
    float targetDistance;  // picks the weapon held at the moment of death
    bool variant;
    bool bullets;
    friend void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }
};

class DeathDropTest : public BrainTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DeathDropTest, AShooterLeavesItsGunsAmmunitionOnItsLeftWhenItDies) {
    const DropCase& c = GetParam();
    auto* pickups = GameObject("PickUps")->AddComponent<fakes::RecordingPickUpManager>();
    GameObject("Game")->AddComponent<DunorGame::Game::GameManager>()->IsVexlonsGame = c.variant;
    SmartHumanoidController* brain = Armed({3, 0, 3}, PistolAndKnife());
    // The NPC stands at z = 3, so the row's distance is added to that: 8 m keeps the pistol out,
    // 1.5 m brings the knife.
    brain->AddTarget(Target("Cop", Faction::Police, {3, 0, 3 + c.targetDistance}));
    Tick();
    HumanoidNPC* npc = NpcOf(brain);
    // Read before the death, because dying sends the NPC back to its pool.
    const Vector3 at = npc->GetTransform()->Position();
    const Vector3 right = npc->GetTransform()->Right();
    npc->StatusNpc->Die();
    int bullets = 0;
    for (const auto& drop : pickups->drops) {
        if (drop.kind != "Bullets") continue;
        ++bullets;
        EXPECT_EQ(drop.detail, static_cast<int>(DunorGame::Shop::WeaponNameList::Glock));
        // Right is a unit vector, so the drop belongs one metre to the left of where the NPC
        // stood.
        EXPECT_LT(Vector3::Distance(drop.position, at - right), 1e-3f);
    }
    EXPECT_EQ(bullets, c.bullets ? 1 : 0);
    EXPECT_FALSE(brain->IsInited) << "the dead NPC went back to its pool with its brain";
}

// Each of the last two rows changes one thing from the first, the distance or the variant flag, so
// that alone accounts for the missing drop.
INSTANTIATE_TEST_SUITE_P(Table, DeathDropTest,
                         ::testing::Values(DropCase{"WithTheGun", 8, false, true},
                                           DropCase{"WithTheKnife", 1.5f, false, false},
                                           DropCase{"NotInTheRobotVariant", 8, true, false}),
                         [](const ::testing::TestParamInfo<DropCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace npc_brain_test
