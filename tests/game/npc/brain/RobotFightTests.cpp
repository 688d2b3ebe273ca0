// The committed park robot, booted as the game boots, fighting on its own combat brain: hit, it turns
// on whoever hit it and, in reach, smashes the ground with its own blast; with another robot right
// before it, it punches instead.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/data/ContentLoader.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSourceGeometry.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/characters/animation/AttackStates.h"
#include "game/characters/factions/FactionsManager.h"
#include "game/characters/targeting/TargetManager.h"
#include "game/core/pool/PoolConfig.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/base/BaseNPC.h"
#include "game/npc/brain/SmartHumanoidController.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/npc/weapons/SmartHumanoidWeaponController.h"
#include "game/weapons/kinds/Weapon.h"
#include "tests/game/npc/BootedNpcFixture.h"

namespace robot_fight_test {
namespace {

using DunorGame::Character::DamageType;
using DunorGame::Character::Faction;
using DunorGame::Character::HitEntity;
using DunorGame::Character::CharacterController::MeleeAttackState;
using DunorGame::Enemy::BaseNPC;
using DunorGame::Enemy::HumanoidStatusNPC;
using DunorGame::Enemy::SmartHumanoidController;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Provokes a pooled robot with a single hit and reads the outcome from its brain, its animator and
// the object pool. One test ticks until the brain's input first shows a melee state, then checks
// which animator flag is set for each kind of foe. The other calls the smash directly and checks
// who lost health and which pool served the blast. Both need the floor, navigation mesh, managers
// and factions from SetUp before a robot is taken, and a few ticks between taking it and hitting
// it.
constexpr const char* kRobot = "templates/npc/Robot.json";

class RobotFightTest : public npc_boot_test::BootedNpcTest {
  protected:
    // A failed assertion in here ends SetUp, and GoogleTest then skips the test body, so no robot
    // is spawned into a half-built world.
    void SetUp() override {
        Boot();
        Floor(200);
        // The mesh is built from its own ground patch, not from the floor above, so the two sizes
        // of 200 must be kept in step. The tests place robots at x -40, 0 and 40.
        engine::NavMeshSourceGeometry ground;
        ground.AddGround(Vector3::Zero(), 200, 200);
        ASSERT_TRUE(engine::NavMesh::Build(ground));
        Managers();
        GameObject::Create("Factions")->AddComponent<DunorGame::Character::FactionsManager>();
        CameraAndSectors();
        ASSERT_NE(engine::ContentLoader::LoadTemplate("templates/characters/TargetManager.json"), nullptr);
    }
    // Goes through the pool and returns the status component, because that is what takes the hits.
    // The yaw is in degrees. Null comes back when the pool yields nothing, so callers assert on
    // the result.
    HumanoidStatusNPC* Robot(const Vector3& at, float yaw = 0) {
        GameObject* prefab = engine::ContentLoader::LoadTemplate(kRobot);
        EXPECT_NE(prefab, nullptr);
        auto* npc = pool->GetFromPool<BaseNPC>(prefab, at, Quaternion::Euler(0, yaw, 0));
        return npc ? npc->GetComponent<HumanoidStatusNPC>() : nullptr;
    }
    // A person's height of player, standing still.
    HitEntity* Player(const Vector3& at) {
        GameObject* go = GameObject::Create("Player");
        go->SetTag("Player");
        go->SetLayer(engine::Layers::NameToLayer("Player"));
        go->GetTransform()->SetPosition(at);
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        // Half of the height of 1.8, so the capsule's bottom sits at the object's position and the
        // player stands on the floor at y 0.
        capsule->SetCenter({0, 0.9f, 0});
        capsule->SetHeight(1.8f);
        capsule->SetRadius(0.3f);
        auto* e = go->AddComponent<HitEntity>();
        e->Faction = Faction::Player;
        // With a full bar of 100, a loss of health reads directly as a percentage in the blast
        // test.
        e->Health.Max = e->Health.Current = 100;
        e->MainCollider = capsule;
        return e;
    }
    // Null while the NPC is still on another kind of controller, which is how the tests notice
    // that the switch to the combat brain did not happen. The robot itself must not be null.
    static SmartHumanoidController* BrainOf(HumanoidStatusNPC* robot) {
        auto* npc = robot->GetComponent<BaseNPC>();
        return dynamic_cast<SmartHumanoidController*>(npc->CurrentController());
    }
};

// Both cases run in one world and nothing is removed between them, so they are kept apart by
// distance alone. A failed ASSERT in the first case also skips the second.
TEST_F(RobotFightTest, AHitRobotFightsInMeleeSmashingUnlessAnotherRobotStandsRightBeforeIt) {
    struct Case {
        const char* what;
        bool robotAhead;  // the one that hit it is another robot, else a player
        // Tells which animator flag must be set at the first blow, DoSmash or DoMelee; the other
        // one must then be clear.
        bool smashes;
    };
    const Case cases[] = {
        {"a player before it", false, true},
        {"a robot before it", true, false},
    };
    // Raised by 80 before each use, so the cases stand at x -40 and x 40.
    float x = -120;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Out of reach of the other case's alarms, on the floor.
        x += 80;
        HumanoidStatusNPC* robot = Robot({x, 0, 0});
        ASSERT_NE(robot, nullptr);
        Tick(5);
        // Pins the starting state, so that the combat brain found further down can be put down to
        // the hit.
        ASSERT_EQ(robot->GetComponent<BaseNPC>()->CurrentControllerType(),
                  BaseNPC::NPCControllerType::Simple);
        // The second robot is turned by 180 degrees to face the first. A null from the pool stays
        // null through the cast, so the assertion below still catches it.
        HitEntity* foe = c.robotAhead ? static_cast<HitEntity*>(Robot({x, 0, 4}, 180)) : Player({x, 0, 4});
        ASSERT_NE(foe, nullptr);
        Tick(2);
        // The foe is passed as the owner of the hit, which gives the brain somebody to turn on.
        // The direction runs along -z, from the foe at z 4 towards the robot at z 0.
        robot->OnHit(DamageType::Bullet, foe, 10, {x, 1.5f, 0.5f}, {0, 0, -1});
        SmartHumanoidController* brain = BrainOf(robot);
        ASSERT_NE(brain, nullptr) << "a hit turns it to its combat brain";
        EXPECT_TRUE(brain->IsAgressive);
        ASSERT_NE(brain->WeaponController->CurrentWeapon(), nullptr);
        EXPECT_EQ(brain->WeaponController->CurrentWeapon()->WeaponType, DunorGame::Weapon::WeaponType::Melee);
        engine::GameObject* blast = brain->AnimationController->SmashPrefab.Get();
        ASSERT_NE(blast, nullptr);
        // Compares pointers, not contents: it holds only while loading this path again yields the
        // very object the brain refers to.
        EXPECT_EQ(blast, engine::ContentLoader::LoadTemplate("templates/npc/RobotSmash.json"))
            << "a blast template of its own";

        // In reach it attacks in melee.
        engine::Animator* animator = robot->GetComponent<BaseNPC>()->NPCAnimator.Get();
        bool attacked = false;
        // Stops at the first frame with a melee state, because the checks below read the brain and
        // animator as they are in that frame. Ticking a fixed number of frames could end between
        // two blows.
        for (int i = 0; i < 400 && !attacked; ++i) {
            Tick();
            attacked = brain->LastInput().AttackState.MeleeAttackState != MeleeAttackState::None;
        }
        ASSERT_TRUE(attacked) << "it never came to blows";
        EXPECT_EQ(brain->EnemyTarget(), foe);
        // The player stands still at z 4, so staying below 2.5 leaves more than 1.5 between the
        // two positions.
        EXPECT_LT(robot->GetTransform()->Position().z, 2.5f) << "it stays out of the foe's body";
        EXPECT_EQ(animator->GetBool("DoSmash"), c.smashes);
        EXPECT_EQ(animator->GetBool("DoMelee"), !c.smashes);
        if (!c.smashes) {
            // Idle is accepted beside the three punches, so this only rules out other melee
            // states; the choice of punching over smashing rests on DoMelee above.
            const int blow = animator->GetInteger("Melee");
            EXPECT_TRUE(blow == int(MeleeAttackState::PunchRight1) ||
                        blow == int(MeleeAttackState::PunchRight2) ||
                        blow == int(MeleeAttackState::PunchLeft1) || blow == int(MeleeAttackState::Idle))
                << blow;
        }
    }
}

// Calls the smash by hand, so the result does not hang on animation timing. The hit comes first to
// bring in the combat brain, through which the blast template is reached.
TEST_F(RobotFightTest, TheSmashBlastHurtsThePlayerAtItsFeetFromTheRobotsOwnPoolAndSparesTheRobot) {
    HumanoidStatusNPC* robot = Robot({0, 0, 0});
    ASSERT_NE(robot, nullptr);
    HitEntity* player = Player({0, 0, 1.6f});
    Tick(5);
    robot->OnHit(DamageType::Bullet, player, 10, {0, 1.5f, 0.5f}, {0, 0, -1});
    ASSERT_NE(BrainOf(robot), nullptr);
    // Read after the hit, so that damage from the bullet cannot be mistaken for damage from the
    // blast.
    const float robotHealth = robot->Health.Current;
    // The smash clip's event.
    static_cast<DunorGame::Enemy::HumanoidNPC*>(robot->GetComponent<BaseNPC>())->Smash();
    // No frame passes between the smash and these checks, so the damage and the blast's return to
    // its pool must both happen within that call.
    EXPECT_LT(player->Health.Current, 90) << "hurt by the blast";
    EXPECT_GT(player->Health.Current, 70) << "a fifth of a health bar at most";
    EXPECT_FLOAT_EQ(robot->Health.Current, robotHealth) << "the robot is spared";
    const DunorGame::GlobalComponent::PoolConfig* own =
        pool->GetConfig(engine::ContentLoader::LoadTemplate("templates/npc/RobotSmash.json"));
    ASSERT_NE(own, nullptr) << "the blast came from its own pool";
    EXPECT_EQ(own->ItemsInUse(), 0) << "and went back";
    // Loading this template must not open a pool for it by itself, or the null could not show that
    // the other blast went unused.
    EXPECT_EQ(
        pool->GetConfig(engine::ContentLoader::LoadTemplate("templates/characters/SmashExplosion.json")),
        nullptr)
        << "not the player's smash";
}

}  // namespace
}  // namespace robot_fight_test
