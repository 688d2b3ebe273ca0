// The click-to-move avatar's attack: an enemy in reach is turned to and shot through the avatar's own
// weapon, the way the game's weapons deal damage.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/characters/human/Human.h"
#include "game/characters/targeting/TargetManager.h"
#include "game/demo/DemoTypes.h"
#include "game/demo/control/AIController.h"
#include "game/input/GameInputTypes.h"
#include "game/weapons/controller/WeaponController.h"
#include "tests/game/weapons/kinds/GunFixture.h"

namespace demo_attack_test {
namespace {

using namespace characters_test;
using DunorGame::Character::Human;
using DunorGame::Demo::AIController;
using DunorGame::Weapon::AttackMethod;
using DunorGame::Weapon::WeaponController;

class DemoAttackTest : public GunTest {
  protected:
    void SetUp() override {
        GunTest::SetUp();
        DunorGame::InputSystem::RegisterGameInputTypes();
        DunorGame::Demo::RegisterDemoTypes();
        engine::GameObject* t = GameObject("Targeting");
        t->SetActive(false);
        t->AddComponent<DunorGame::Character::TargetManager>()->ShootingLayerMask = engine::LayerMask(~0u);
        t->SetActive(true);
        // The avatar stands at the origin looking north, with a pistol in its hand.
        engine::GameObject* go = GameObject("Avatar");
        go->SetActive(false);
        weapons = go->AddComponent<WeaponController>();
        avatar = go->AddComponent<Human>();
        avatar->Faction = Faction::Player;
        Embody(avatar);
        controller = go->AddComponent<AIController>();
        gun = Held<RangedWeapon>(avatar, "Pistol");
        engine::GameObject* muzzle = GameObject("Muzzle");
        muzzle->GetTransform()->SetParent(gun->GetTransform(), false);
        muzzle->GetTransform()->SetLocalPosition(Vector3(0.3f, 1.3f, 0.6f));
        gun->Muzzle = muzzle->GetTransform();
        gun->Damage = 20;
        gun->AttackDelay = 0.1f;
        gun->ScatterLevel = 0;
        go->SetActive(true);
        Tick();
        gun->ammoInCartridgeCount = 7;
        gun->AmmoOutOfCartridgeCount = 0;
    }
    WeaponController* weapons = nullptr;
    Human* avatar = nullptr;
    AIController* controller = nullptr;
    RangedWeapon* gun = nullptr;
};

// An enemy behind the avatar: turned away, its shot would leave the gun through its own body.
TEST_F(DemoAttackTest, AnEnemyInReachIsFacedAndShotThroughTheWeapon) {
    HitEntity* enemy = Fighter<HitEntity>("Enemy", Faction::Gang, {0, 0, -4});
    controller->enemyTarget = enemy;
    // The frame that sees the enemy in reach, then the physics step that turns to it.
    Ticks(2);
    EXPECT_TRUE(controller->attackEnemy);
    EXPECT_TRUE(controller->PendingAttack().CanAttack);
    EXPECT_TRUE(controller->PendingAttack().Aim);
    EXPECT_EQ(weapons->PendingAttack().AttackMethod, AttackMethod::AttackEntity);
    EXPECT_EQ(weapons->PendingAttack().Victim, enemy);
    EXPECT_GT(Vector3::Dot(avatar->GetTransform()->Forward(), Vector3::Back()), 0.99f) << "it turned round";

    // What the shooting animation state does with the pending attack.
    weapons->AttackWithWeapon();
    EXPECT_FLOAT_EQ(Lost(enemy), 20);
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 6);
}

TEST_F(DemoAttackTest, AnEnemyOutOfReachIsWalkedToNotShot) {
    HitEntity* enemy = Fighter<HitEntity>("Enemy", Faction::Gang, {0, 0, -controller->AttackDistance - 1});
    controller->enemyTarget = enemy;
    Ticks(3);
    EXPECT_FALSE(controller->attackEnemy);
    EXPECT_FALSE(controller->PendingAttack().CanAttack);
    EXPECT_EQ(weapons->PendingAttack().AttackMethod, AttackMethod::None);
    EXPECT_GT(Vector3::Dot(avatar->GetTransform()->Forward(), Vector3::Forward()), 0.99f);
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 7);
    EXPECT_FLOAT_EQ(Lost(enemy), 0);
}

TEST_F(DemoAttackTest, ADeadAvatarNeitherTurnsNorShoots) {
    HitEntity* enemy = Fighter<HitEntity>("Enemy", Faction::Gang, {0, 0, -4});
    controller->enemyTarget = enemy;
    avatar->Die();
    Ticks(3);
    EXPECT_FALSE(controller->PendingAttack().CanAttack);
    EXPECT_EQ(weapons->PendingAttack().AttackMethod, AttackMethod::None);
    EXPECT_GT(Vector3::Dot(avatar->GetTransform()->Forward(), Vector3::Forward()), 0.99f);
}

}  // namespace
}  // namespace demo_attack_test
