// The player's weapon controller and the weapon kinds it drives: choosing the current weapon, pending
// attacks, ammunition and recharges, and the weapons lost on death.
#include <gtest/gtest.h>

#include "game/weapons/WeaponsTypes.h"
#include "game/weapons/controller/WeaponController.h"
#include "tests/game/characters/CharacterFixture.h"

namespace characters_test {
namespace {

using DunorGame::Character::CharacterController::MeleeAttackState;
using DunorGame::Character::CharacterController::RangedAttackState;
using DunorGame::Shop::WeaponNameList;
using DunorGame::Weapon::AttackMethod;
using DunorGame::Weapon::MeleeWeapon;
using DunorGame::Weapon::RangedWeapon;
using DunorGame::Weapon::RangedWeaponType;
using DunorGame::Weapon::WeaponController;
using DunorGame::Weapon::WeaponType;

// A smaller set-up than the player's: the owner is a plain entity of the Player faction, without a
// store profile or a counter. The gun holds 2 rounds with 3 in reserve, so a few shots are enough
// to reach a recharge and run the reserve low.
class WeaponTest : public CharacterTest {
  protected:
    void SetUp() override {
        CharacterTest::SetUp();
        owner = Entity("Owner", Faction::Player);
        controller = owner->GetGameObject()->AddComponent<WeaponController>();
        fist = Child<MeleeWeapon>("Fist");
        fist->WeaponType = WeaponType::Melee;
        fist->Unique = true;
        gun = Child<RangedWeapon>("M4MB");
        gun->WeaponNameInList = WeaponNameList::M4A1;
        gun->RangedWeaponType = RangedWeaponType::AssaultRifle;
        // Frames last 0.02 s, so the tests wait out this delay with six of them, 0.12 s.
        gun->AttackDelay = 0.1f;
        gun->AmmoCartridgeCapacity = 2;
        gun->ammoInCartridgeCount = 2;
        gun->AmmoOutOfCartridgeCount = 3;
        knife = Child<MeleeWeapon>("Knife");
        knife->WeaponType = WeaponType::Melee;
        knife->WeaponNameInList = WeaponNameList::Knife;
        // Comes after all three weapons are attached, because it collects the list and leaves only
        // the first of them active.
        controller->Initialization();
    }
    template <class T>
    T* Child(const char* name) {
        engine::GameObject* go = GameObject(name);
        go->GetTransform()->SetParent(owner->GetTransform());
        return go->AddComponent<T>();
    }
    HitEntity* owner = nullptr;
    WeaponController* controller = nullptr;
    MeleeWeapon* fist = nullptr;
    RangedWeapon* gun = nullptr;
    MeleeWeapon* knife = nullptr;
};

// The list is Fist, M4MB, Knife. An unknown name falls back to the first weapon and does not keep
// the present one, and going left from the first wraps round to the last.
TEST_F(WeaponTest, TheCurrentWeaponIsChosenByNameByTypeOrInTurn) {
    EXPECT_EQ(controller->Owner.Get(), owner);
    ASSERT_EQ(controller->Weapons.size(), 3u);
    EXPECT_EQ(controller->CurrentWeapon(), fist);
    EXPECT_FALSE(gun->GetGameObject()->ActiveSelf()) << "only the first stays active";
    controller->InitWeapon("M4MB");
    EXPECT_EQ(controller->CurrentWeapon(), gun);
    EXPECT_TRUE(gun->GetGameObject()->ActiveSelf());
    controller->InitWeapon("NoSuchGun");
    EXPECT_EQ(controller->CurrentWeapon(), fist);
    controller->SwitchWeapon(false);
    EXPECT_EQ(controller->CurrentWeapon(), knife) << "wraps round";
    controller->SwitchWeapon(true);
    EXPECT_EQ(controller->CurrentWeapon(), fist);
    EXPECT_TRUE(controller->ActivateWeaponByType(WeaponType::Ranged));
    EXPECT_EQ(controller->CurrentWeapon(), gun);
    // Both counts are cleared, as a gun is empty only when neither its cartridge nor its reserve
    // holds a round. The fist is selected again first, so a wrong choice of the gun would show.
    gun->ammoInCartridgeCount = gun->AmmoOutOfCartridgeCount = 0;
    controller->InitWeapon("Fist");
    EXPECT_FALSE(controller->ActivateWeaponByType(WeaponType::Ranged)) << "an empty gun is skipped";
    EXPECT_TRUE(controller->CheckIsThisWeaponControllerWeapon(knife));
}

TEST_F(WeaponTest, AttacksWaitAsPendingAndAGunRechargesFromItsReserve) {
    HitEntity* victim = Entity("Victim", Faction::Gang, Vector3(0, 0, 10));
    // With a melee weapon out, Attack only records what to do. A new call replaces the record,
    // here an entity by a direction.
    controller->Attack(victim);
    EXPECT_EQ(controller->PendingAttack().AttackMethod, AttackMethod::AttackEntity);
    EXPECT_EQ(controller->PendingAttack().Victim, victim);
    controller->Attack(Vector3(0, 0, 1));
    EXPECT_EQ(controller->PendingAttack().AttackMethod, AttackMethod::AttackByDirection);

    // Without a targeting service each shot spends its bullet and casts nothing; the hits themselves
    // are the ranged weapons' own tests.
    controller->InitWeapon("M4MB");
    // Lets more than the attack delay pass after the gun is taken out, so that it is ready to
    // shoot.
    Ticks(6);
    int shots = 0;
    // Replaces the listener that the controller set when it selected the gun, so the shots are
    // counted here.
    gun->PerformAttackEvent = [&](DunorGame::Weapon::Weapon*) { ++shots; };
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Shoot);
    gun->Attack(owner, victim);
    // Comes in the same frame as the first shot. It is dropped without spending a round: the
    // cartridge reaches 0 only with the later shot.
    gun->Attack(owner, victim);
    EXPECT_EQ(shots, 1) << "the second shot is within the attack delay";
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Idle);
    Ticks(6);
    gun->Attack(owner, victim);
    EXPECT_EQ(shots, 2);
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 0);
    Ticks(6);
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Recharge);
    // 1.2 s, enough to finish the recharge. It moves 2 rounds of the reserve of 3 into the
    // cartridge and leaves 1.
    Ticks(60);
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Shoot);
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 2);
    EXPECT_EQ(gun->AmmoOutOfCartridgeCount, 1);
    // Adds one cartridge's worth to the reserve: 1 + 2 = 3, and with the 2 loaded rounds that
    // makes 5.
    controller->AddAmmoByType(RangedWeaponType::AssaultRifle);
    EXPECT_EQ(gun->AmmoCount(), 5);
    gun->Attack(owner, nullptr);
    EXPECT_EQ(gun->AmmoCount(), 5) << "no victim, no shot";
}

// The first and the last weapon of the list are never drawn, so with three weapons the gun is the
// sole candidate and the result does not depend on chance.
TEST_F(WeaponTest, LostWeaponsAreMarkedNotOwnedExceptUniqueOnes) {
    // Stored as true first, so the later false is a change made by the loss and not the answer for
    // a missing entry.
    BaseProfile::StoreValue<bool>(true, "M4A1");
    BaseProfile::StoreValue<bool>(true, "Knife");
    controller->LostCurrentWeapon();    // the fist is unique
    controller->LostHalfOfAllWeapon();  // (3 - 1) / 2 = 1 of the middle ones: the gun
    EXPECT_FALSE(BaseProfile::GetValue<bool>("M4A1"));
    EXPECT_TRUE(BaseProfile::GetValue<bool>("Knife"));
    controller->InitWeapon("Knife");
    controller->LostCurrentWeapon();
    EXPECT_FALSE(BaseProfile::GetValue<bool>("Knife"));
}

// A weapon without swings answers None. With two, the draw is random and unseeded, so the test
// accepts either.
TEST_F(WeaponTest, AMeleeWeaponDrawsOneOfItsSwingsUnlessCoolingDown) {
    controller->InitWeapon("Knife");
    EXPECT_EQ(knife->GetMeleeAttackState(), MeleeAttackState::None);
    knife->MeleeAnimations = {{MeleeAttackState::StabRight1, {}, 0.5f},
                              {MeleeAttackState::StabRight2, {}, 0.5f}};
    const MeleeAttackState s = knife->GetMeleeAttackState();
    EXPECT_TRUE(s == MeleeAttackState::StabRight1 || s == MeleeAttackState::StabRight2);
    int performed = 0;
    knife->PerformAttackEvent = [&](DunorGame::Weapon::Weapon*) { ++performed; };
    // The attack takes the swing's number and starts the cooldown, so the next question in the
    // same frame is answered with Idle.
    knife->MeleeAttack(static_cast<int>(s));
    EXPECT_EQ(performed, 1);
    EXPECT_EQ(knife->GetMeleeAttackState(), MeleeAttackState::Idle);
}

}  // namespace
}  // namespace characters_test
