// The grapple rope from the controller's side: the shot and its fly, drag and miss branches, the
// cooldown, what a shot passes over, the buttons, and the pull's strength.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/camera/manager/CameraManager.h"
#include "game/camera/modes/EmptyCameraMode.h"
#include "game/characters/abilities/rope/Rope.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/props/PseudoDynamicObject.h"
#include "game/npc/base/BaseNPC.h"
#include "game/npc/brain/SmartHumanoidController.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "tests/game/characters/MotionFixture.h"

namespace motion_test {
namespace {

using In = AnimationController::Input;
using RopeState = AnimationController::RopeShootState;
using DunorGame::RopeNamespace::State;

// A plain call presses the rope button for a step, Rope(false) lets time pass with it up. lookPos
// stays the same throughout, because the shot follows the camera that Aim places.
In Rope(bool shoot = true, bool jump = false) {
    In in;
    in.lookPos = Vector3(0, 1, 1000);
    in.shootRope = shoot;
    in.jump = jump;
    return in;
}

// A shot goes from the camera along its view, and what it meets picks the branch: a
// ComplexStaticObject wall pulls the player to it, a crate, prop or character is dragged, and
// water or open sky is a miss. ropeIsActive is true from a shot that catches until the pull or
// drag is over, while RopeState names the phase, so the tests wait on the one and check the other.
class RopeTest : public MotionTest {
  protected:
    void SetUp() override {
        MotionTest::SetUp();
        engine::GameObject::Create("PoolManager")->AddComponent<DunorGame::GlobalComponent::PoolManager>();
        // The manager gets its camera and both modes before the player is spawned, and start is
        // made the current mode, so a fly that ends has something to go back to.
        cm = DunorGame::CameraSystem::CameraManager::Instance();
        camera = engine::GameObject::Create("GameCamera")->AddComponent<engine::Camera>();
        camera->farClipPlane = 650;
        cm->KandroCamera = camera;
        start = engine::GameObject::Create("Start")->AddComponent<DunorGame::CameraSystem::EmptyCameraMode>();
        fly = engine::GameObject::Create("Fly")->AddComponent<DunorGame::CameraSystem::EmptyCameraMode>();
        cm->ActivateModeOnStart = start;
        cm->CameraModeOnFly = fly;
        cm->SetMode(start, false);
        Spawn(Vector3::Zero(), false);
        player->stats.stamina.Current = 50;
        Move(Rope(false), 30);  // settles on the floor, the animator in its grounded state
    }
    // The camera stands behind the player's head and looks at the point.
    void Aim(const Vector3& at, const Vector3& eye = Vector3(0, 2, -3)) {
        engine::Transform* t = camera->GetTransform();
        // eye is relative to the player, but at is a world point. The camera is placed first,
        // since LookAt turns it from where it stands.
        t->SetPosition(Position() + eye);
        t->LookAt(at);
    }
    engine::GameObject* Wall(const Vector3& at, const Vector3& size,
                             const char* layer = "ComplexStaticObject") {
        engine::GameObject* go = engine::GameObject::Create("Wall");
        go->SetLayer(engine::Layers::NameToLayer(layer));
        go->GetTransform()->SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }
    engine::GameObject* Crate(const Vector3& at) {
        engine::GameObject* go = Box("Crate", at, {0.8f, 0.8f, 0.8f});
        go->SetLayer(engine::Layers::NameToLayer("SmallDynamic"));
        go->AddComponent<engine::Rigidbody>()->SetMass(20);
        return go;
    }
    DunorGame::RopeNamespace::Rope* Line() const { return controller->rope.Get(); }
    float Stamina() const { return player->stats.stamina.Current; }

    DunorGame::CameraSystem::CameraManager* cm = nullptr;
    engine::Camera* camera = nullptr;
    DunorGame::CameraSystem::CameraMode* start = nullptr;
    DunorGame::CameraSystem::CameraMode* fly = nullptr;
};

TEST_F(RopeTest, AWallShotPullsThePlayerThroughTheAirOntoTheWall) {
    Wall({0, 5, 15}, {10, 10, 1});  // face at z = 14.5, facing the player
    ASSERT_NE(Line(), nullptr) << "the player carries its rope";
    // About as high as the shot's lift takes the body in the 0.4 s before the pull.
    Aim({0, 5.2f, 14.5f});
    Move(Rope());
    EXPECT_EQ(controller->RopeState(), RopeState::FlyStarting);
    EXPECT_TRUE(controller->ropeIsActive);
    // The shot's cost, and the jump's: leaving the ground raises the jump event.
    EXPECT_FLOAT_EQ(Stamina(), 50 - controller->StaminaCost - player->StaminaPerJump);
    EXPECT_NEAR(controller->target.point.y, 4.2f, 0.05f) << "the body, not the feet, goes to the point";
    EXPECT_EQ(Line()->state, State::increasing);
    EXPECT_FALSE(controller->AnimOnGround) << "the shot lifts off";
    // 0.4 s later the pull starts, under the fly camera.
    const int delay = Until(
        Rope(false), [&] { return controller->RopeState() == RopeState::Flying; }, 40);
    EXPECT_NEAR(delay * kStep, 0.4f, 0.05f);
    EXPECT_EQ(cm->GetCameraMode(), fly);
    EXPECT_FALSE(body->UseGravity());
    // The pull ends by itself when the body reaches its place: the wall's face at z = 14.5 less
    // half a metre, and the hit at y = 5.2 less the metre by which the target is lowered.
    Until(
        Rope(false), [&] { return !controller->ropeIsActive; }, 200);
    EXPECT_EQ(controller->RopeState(), RopeState::Default);
    EXPECT_EQ(controller->CurAnimState(), AnimState::WallClimb);
    EXPECT_NEAR(Position().z, 14.0f, 0.15f) << "half a metre off the wall";
    EXPECT_NEAR(Position().y, 4.2f, 0.15f);
    EXPECT_NEAR(player->GetTransform()->Forward().z, 1, 0.02f) << "facing the wall";
    EXPECT_EQ(Line()->state, State::disabled);
    // Nothing holds the body on the wall here, so it drops to the floor, where the fly camera ends.
    EXPECT_EQ(cm->GetCameraMode(), fly);
    Until(
        Rope(false), [&] { return controller->AnimOnGround; }, 200);
    Move(Rope(false));
    EXPECT_EQ(cm->GetCameraMode(), start);
}

TEST_F(RopeTest, ADragYanksACrateTowardThePlayerAfterHalfASecond) {
    engine::GameObject* crate = Crate({0, 0.4f, 12});
    // Lets the crate come to rest, so that Aim takes the position it will still have when the shot
    // is fired.
    Move(Rope(false), 10);
    Aim(crate->GetTransform()->Position());
    Move(Rope());
    ASSERT_EQ(controller->RopeState(), RopeState::DragStarting);
    EXPECT_FLOAT_EQ(Stamina(), 50 - controller->StaminaCost);
    EXPECT_TRUE(Line()->movingTarget.Get() == crate->GetTransform());
    const int delay = Until(
        Rope(false), [&] { return !controller->ropeIsActive; }, 60);
    EXPECT_NEAR(delay * kStep, 0.5f, 0.05f);
    EXPECT_EQ(Line()->state, State::dragDecreasing);
    // The crate is at z = 12 and the player at 0, so toward the player is -z. The bounds of 7 and
    // 3 leave room for what gravity and friction take off 9.56 and 5.
    const Vector3 v = crate->GetComponent<engine::Rigidbody>()->Velocity();
    // d about 12 m: ForceScale 9.56 toward the player and 5 up.
    EXPECT_LT(v.z, -7);
    EXPECT_GT(v.y, 3);
    // 0.8 s at about 9.5 m/s covers some 7.6 m, so from 12 the crate passes 8 with room to spare.
    Tick(40);
    EXPECT_LT(crate->GetTransform()->Position().z, 8) << "it flew toward the player";
}

TEST_F(RopeTest, ADraggedStreetPropComesLooseAndFliesTowardThePlayer) {
    engine::GameObject* tpl = engine::ContentLoader::LoadTemplate("templates/props/Bin.json");
    ASSERT_NE(tpl, nullptr);
    engine::GameObject* bin = engine::Instantiate(tpl, Vector3(0, 0, 10), Quaternion::Identity());
    auto* prop = bin->GetComponent<DunorGame::GlobalComponent::PseudoDynamicObject>();
    ASSERT_NE(prop, nullptr);
    Move(Rope(false), 10);
    Aim(bin->GetTransform()->Position() + Vector3(0, 0.4f, 0));
    Move(Rope());
    ASSERT_EQ(controller->RopeState(), RopeState::DragStarting);
    EXPECT_FALSE(prop->IsDynamic()) << "nothing moves before the drag delay";
    Until(
        Rope(false), [&] { return !controller->ropeIsActive; }, 60);
    ASSERT_TRUE(prop->IsDynamic());
    const Vector3 v = prop->OwnRigidbody()->Velocity();
    EXPECT_LT(v.z, -5);
    EXPECT_GT(v.y, 3);
}

TEST_F(RopeTest, ADraggedHumanFallsIntoItsRagdollThatFliesTowardThePlayer) {
    engine::GameObject* tpl = engine::ContentLoader::LoadTemplate("templates/characters/Bystander.json");
    ASSERT_NE(tpl, nullptr);
    engine::GameObject* human = engine::Instantiate(tpl, Vector3(0, 0, 10), Quaternion::Identity());
    Move(Rope(false), 10);
    Aim(human->GetTransform()->Position() + Vector3(0, 1, 0));
    Move(Rope());
    ASSERT_EQ(controller->RopeState(), RopeState::DragStarting);
    Until(
        Rope(false), [&] { return !controller->ropeIsActive; }, 60);
    EXPECT_FALSE(human->ActiveSelf()) << "the ragdoll stands in for it";
    engine::GameObject* ragdoll = human->GetComponent<DunorGame::Character::Human>()->GetCurrentRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    const Vector3 v = ragdoll->GetComponentInChildren<engine::Rigidbody>()->Velocity();
    // At 10 m ForceScale gives 8, with 5 up. Six times that is 48 and 30, so a bound of 20 tells
    // the ragdoll's pull from the plain one.
    EXPECT_LT(v.z, -20) << "pulled at six times the pull";
    EXPECT_GT(v.y, 20);
}

TEST_F(RopeTest, AnNpcThatCannotFallSpendsTheStaminaAndStaysStanding) {
    engine::GameObject* tpl = engine::ContentLoader::LoadTemplate("templates/npc/QuietNPC.json");
    ASSERT_NE(tpl, nullptr);
    engine::GameObject* npc = engine::Instantiate(tpl, Vector3(0, 0, 10), Quaternion::Identity());
    auto* status = npc->GetComponent<DunorGame::Enemy::HumanoidStatusNPC>();
    status->Ragdollable = false;
    Move(Rope(false), 10);
    Aim(npc->GetTransform()->Position() + Vector3(0, 1, 0));
    Move(Rope());
    ASSERT_EQ(controller->RopeState(), RopeState::DragStarting);
    Until(
        Rope(false), [&] { return !controller->ropeIsActive; }, 60);
    // The cost is taken when the rope catches, not when the drag moves something, so a target that
    // stays put gives none of it back.
    EXPECT_FLOAT_EQ(Stamina(), 50 - controller->StaminaCost);
    EXPECT_TRUE(npc->ActiveSelf());
    EXPECT_EQ(status->CurrentRagdoll(), nullptr);
}

TEST_F(RopeTest, ARopeCaughtOnTheRobotsHeadIsCaughtOnTheRobot) {
    engine::GameObject* tpl = engine::ContentLoader::LoadTemplate("templates/npc/Robot.json");
    ASSERT_NE(tpl, nullptr);
    engine::GameObject* robot = engine::Instantiate(tpl, Vector3(0, 0, 10), Quaternion::Identity());
    engine::Transform* head =
        robot->GetTransform()->Find("Model/metarig/hips/spine/chest/neck/head/HeadPart");
    ASSERT_NE(head, nullptr);
    Move(Rope(false), 10);
    // The head has a collider of its own, so the ray ends on a child and not on the robot's root.
    // The drag has to go by the robot that the part belongs to.
    Aim(head->GetGameObject()->GetComponent<engine::Collider>()->GetBounds().center);
    Move(Rope());
    ASSERT_EQ(controller->RopeState(), RopeState::DragStarting);
    Until(
        Rope(false), [&] { return !controller->ropeIsActive; }, 60);
    // As a rope on its body: a robot does not fall, and its body is not yanked either.
    EXPECT_FLOAT_EQ(Stamina(), 50 - controller->StaminaCost);
    EXPECT_TRUE(robot->ActiveSelf());
    EXPECT_LT(robot->GetComponent<engine::Rigidbody>()->Velocity().Magnitude(), 0.5f);
}

TEST_F(RopeTest, ADraggedNpcTurnsItsCombatBrainOnThePlayerAndFalls) {
    using Type = DunorGame::Enemy::BaseNPC::NPCControllerType;
    // runs is the controller expected after the drag. The combat brain takes over only when the
    // NPC can fall and has the slot, while the fall itself does not depend on the slot.
    struct Case {
        const char* what;
        bool ragdollable;
        bool combatSlot;
        Type runs;  // afterwards
        bool falls;
    };
    const Case cases[] = {
        {"a quiet NPC with a combat slot", true, true, Type::Smart, true},
        {"one that cannot fall", false, true, Type::Simple, false},
        {"one without a combat slot", true, false, Type::Simple, true},
    };
    engine::GameObject* tpl = engine::ContentLoader::LoadTemplate("templates/npc/QuietNPC.json");
    ASSERT_NE(tpl, nullptr);
    Move(Rope(false), 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken from the pool because it goes back there at the end of the case. The same object
        // may then be handed out again, so Ragdollable is written in every case and not just where
        // it differs.
        auto* npc =
            DunorGame::GlobalComponent::PoolManager::Instance()->GetFromPool<DunorGame::Enemy::BaseNPC>(
                tpl, Vector3(0, 0, 10), Quaternion::Identity());
        ASSERT_NE(npc, nullptr);
        ASSERT_EQ(npc->CurrentControllerType(), Type::Simple) << "it stands quiet";
        auto* status = npc->GetComponent<DunorGame::Enemy::HumanoidStatusNPC>();
        status->Ragdollable = c.ragdollable;
        // Nothing in the loop puts the erased link back, and the NPC returns to the pool without
        // it. This case has to stay last: one after it could get an NPC with no combat slot.
        if (!c.combatSlot)
            std::erase_if(npc->Controllers,
                          [](const auto& link) { return link.ControllerType == Type::Smart; });
        Aim(npc->GetTransform()->Position() + Vector3(0, 1, 0));
        Move(Rope());
        ASSERT_EQ(controller->RopeState(), RopeState::DragStarting);
        Until(
            Rope(false), [&] { return !controller->ropeIsActive; }, 60);
        EXPECT_EQ(npc->CurrentControllerType(), c.runs);
        // The cast gives null for the simple controller, and the comparison relies on that. The
        // size check further down is fatal because [0] needs an element.
        auto* brain = dynamic_cast<DunorGame::Enemy::SmartHumanoidController*>(npc->CurrentController());
        EXPECT_EQ(brain != nullptr, c.runs == Type::Smart);
        if (brain) {
            EXPECT_TRUE(brain->IsAgressive);
            ASSERT_EQ(brain->TargetsInSight().size(), 1u);
            EXPECT_EQ(brain->TargetsInSight()[0].Get(), player) << "the puller is its target";
        }
        EXPECT_EQ(status->CurrentRagdoll() != nullptr, c.falls);
        EXPECT_EQ(npc->GetGameObject()->ActiveSelf(), !c.falls);
        if (c.falls) {
            engine::Transform* hips = status->GetRagdollHips();
            ASSERT_NE(hips, nullptr);
            const Vector3 v = hips->GetGameObject()->GetComponent<engine::Rigidbody>()->Velocity();
            EXPECT_LT(v.z, -20) << "its hips pulled at six times the pull";
            EXPECT_GT(v.y, 20);
        }
        // Out of the way of the next case, and the rope's cooldown over.
        DunorGame::GlobalComponent::PoolManager::Instance()->ReturnToPool(npc->GetGameObject());
        if (engine::GameObject* ragdoll = status->CurrentRagdoll())
            DunorGame::GlobalComponent::PoolManager::Instance()->ReturnToPool(ragdoll);
        Move(Rope(false), 100);
    }
}

TEST_F(RopeTest, AMissFallsBackAndTheNextShotWaitsForTheCooldown) {
    Aim({0, 30, 40});  // open sky
    Move(Rope());
    EXPECT_FALSE(controller->ropeIsActive);
    EXPECT_EQ(controller->RopeState(), RopeState::Default);
    // A miss still shows a rope going out, but it is display alone: ropeIsActive is false and the
    // phase is back to Default within the same step.
    EXPECT_TRUE(Line()->failShoot);
    EXPECT_EQ(Line()->state, State::increasing);
    EXPECT_FLOAT_EQ(Stamina(), 50) << "a miss is free";
    // The miss is gone 0.4 s later; pressing again within the second shoots nothing.
    Move(Rope(false), 25);
    EXPECT_EQ(Line()->state, State::disabled);
    // Ten presses in a row, all refused. They do not start the cooldown again: the press that
    // works comes about 0.4 s after the last of these, but 1.1 s after the miss.
    Move(Rope(), 10);
    EXPECT_EQ(Line()->state, State::disabled) << "0.7 s after the shot";
    Move(Rope(false), 20);
    Move(Rope());
    EXPECT_EQ(Line()->state, State::increasing) << "1.1 s after the shot";
}

TEST_F(RopeTest, AShotPassesOverNearHitsAndThePlayerButNotOverWater) {
    Wall({0, 5, 15}, {10, 10, 1});
    // Something within a metre of the camera, and the player's own capsule, both on a walls layer.
    const Vector3 eye(0, 1, -3);
    // The ray runs level at y = 1, through this panel 0.6 m from the eye and then through the
    // player at z = 0. Both are on a layer that can be flown to, so without the two exceptions one
    // of them would take the shot.
    Wall(Position() + eye + Vector3(0, 0, 0.6f), {0.5f, 0.5f, 0.1f}, "ComplexStaticObject");
    player->GetGameObject()->SetLayer(engine::Layers::NameToLayer("ComplexStaticObject"));
    Aim({0, 1, 14.5f}, eye);  // through the player's body on its way
    Move(Rope());
    EXPECT_EQ(controller->RopeState(), RopeState::FlyStarting) << "the wall behind them is taken";
    EXPECT_NEAR(controller->target.point.z, 14.5f, 0.05f);
    player->GetGameObject()->SetLayer(engine::Layers::NameToLayer("Player"));
}

TEST_F(RopeTest, GlassLikeWaterInFrontOfAWallGivesAMiss) {
    Wall({0, 5, 15}, {10, 10, 1});
    Wall({0, 2, 8}, {10, 4, 0.1f}, "Water");
    // From the eye at (0, 2, -3) the ray is at about y = 2.6 where it crosses z = 8, inside the
    // water panel, which reaches from 0 to 4. The wall alone would be a good hit.
    Aim({0, 3, 14.5f});
    Move(Rope());
    EXPECT_FALSE(controller->ropeIsActive);
    EXPECT_TRUE(Line()->failShoot);
}

TEST_F(RopeTest, JumpingInARopeFlyLetsGoInMidAirFacingTheFlatForward) {
    // Far enough that the player is still in flight after the 0.4 s before the pull and 10 more
    // steps.
    Wall({0, 5, 30}, {10, 10, 1});
    Aim({0, 3, 29.5f});
    Move(Rope());
    Until(
        Rope(false), [&] { return controller->RopeState() == RopeState::Flying; }, 40);
    Move(Rope(false), 10);
    ASSERT_EQ(controller->RopeState(), RopeState::Flying);
    // Read before the jump, because letting go must keep most of the speed: the bound below is 70
    // percent of it.
    const float speed = body->Velocity().Magnitude();
    ASSERT_GT(speed, 3);
    Move(Rope(false, true));
    EXPECT_FALSE(controller->ropeIsActive);
    EXPECT_EQ(controller->RopeState(), RopeState::Default);
    EXPECT_GT(body->Velocity().Magnitude(), speed * 0.7f) << "the body is not stopped";
    EXPECT_NEAR(player->GetTransform()->Forward().y, 0, 1e-3f);
    Move(Rope(false));
    EXPECT_TRUE(body->UseGravity()) << "gravity returns on the next step";
}

TEST_F(RopeTest, AReshootInsideTheCooldownLetsGoOfTheRope) {
    Wall({0, 5, 30}, {10, 10, 1});
    Aim({0, 3, 29.5f});
    Move(Rope());
    // Flying comes 0.4 s after the shot, well inside the cooldown of a second, so the shot that
    // follows is bound to be refused.
    Until(
        Rope(false), [&] { return controller->RopeState() == RopeState::Flying; }, 40);
    ASSERT_TRUE(controller->ropeIsActive);
    // The fly clip's event 0.5 s after the shot: a new shot that the cooldown refuses.
    controller->RopeFlyReshoot();
    EXPECT_FALSE(controller->ropeIsActive) << "an active rope in Default would hold gravity off";
    EXPECT_EQ(controller->RopeState(), RopeState::Default);
    // Gravity stays off while the rope is active, so its return shows that the body is really let
    // go and does not hang in the air.
    Move(Rope(false), 2);
    EXPECT_TRUE(body->UseGravity());
}

TEST_F(RopeTest, WhileSuperFlyingWallsAreNotFlownToButDragsStillWork) {
    controller->UseSuperFly = true;
    player->defMoveState = DunorGame::Character::MoveState::Fly;
    Move(Rope(false), 3);
    ASSERT_TRUE(controller->IsSuperFlying);
    // Set so that the miss below comes from the rule on walls and not from the rope being barred
    // in flight. The drag at the end needs it as well.
    controller->UseRopeWhileFlying = true;
    Wall({0, 5, 15}, {10, 10, 1});
    Aim({0, 3, 14.5f});
    Move(Rope());
    EXPECT_FALSE(controller->ropeIsActive);
    EXPECT_TRUE(Line()->failShoot);
    // 55 steps are 1.1 s, which lets the cooldown of the miss run out. The crate then stands in
    // the open, 3 m to the side and in front of the wall.
    Move(Rope(false), 55);
    engine::GameObject* crate = Crate({3, 0.4f, 10});
    Aim(crate->GetTransform()->Position());
    Move(Rope());
    EXPECT_EQ(controller->RopeState(), RopeState::DragStarting);
}

TEST_F(RopeTest, TheRopeButtonsShowHalfASecondAfterTheStaminaAndTheAimAllowThem) {
    engine::GameObject* button = engine::GameObject::Create("Rope");
    engine::GameObject* sprint = engine::GameObject::Create("Sprint");
    controller->ShootRopeButtons = {button};
    controller->SprintButton = sprint;
    // One short of the price of a shot hides the rope button. The sprint button is not bound to
    // that price and stays.
    player->stats.stamina.Current = controller->StaminaCost - 1;
    Move(Rope(false));
    EXPECT_FALSE(button->ActiveSelf()) << "too tired";
    EXPECT_TRUE(sprint->ActiveSelf());
    player->stats.stamina.Current = 50;
    const int steps = Until(
        Rope(false), [&] { return button->ActiveSelf(); }, 100);
    EXPECT_NEAR(steps * kStep, 0.5f, 0.05f);
    // Aiming hides it as well, and it comes back half a second after the aim ends.
    DunorGame::Character::CharacterController::AttackState aim;
    aim.Clear();
    aim.Aim = true;
    In aiming = Rope(false);
    aiming.AttackState = &aim;
    Move(aiming, 2);
    ASSERT_EQ(controller->CurAnimState(), AnimState::MoveAim);
    EXPECT_FALSE(button->ActiveSelf()) << "hidden while aiming";
    const int back = Until(
        Rope(false), [&] { return button->ActiveSelf(); }, 100);
    EXPECT_NEAR(back * kStep, 0.5f, 0.05f);
    // Two hidden buttons share the one timer: they come back one after the other.
    engine::GameObject* second = engine::GameObject::Create("Rope2");
    controller->ShootRopeButtons = {button, second};
    player->stats.stamina.Current = 0;
    Move(Rope(false));
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_FALSE(second->ActiveSelf());
    player->stats.stamina.Current = 50;
    // -1 stands for not yet seen. If the second button does not show within 100 steps, both stays
    // at -1 and the last check fails. It fails as well when the two appear in the same step.
    int first = -1, both = -1;
    for (int i = 0; i < 100 && both < 0; ++i) {
        Move(Rope(false));
        if (first < 0 && (button->ActiveSelf() || second->ActiveSelf())) first = i;
        if (button->ActiveSelf() && second->ActiveSelf()) both = i;
    }
    ASSERT_GE(first, 0);
    EXPECT_GT(both, first);
}

TEST_F(RopeTest, TheReachCoversAHundredMetresAcrossTheGroundAndStaysFinite) {
    const float far = 650;
    // The reach is 100 m measured on the ground, so the ray gets longer with the slope: 100 / cos
    // 30 = 115.47, up or down alike. Near the vertical that grows without bound: 100 / 0.0141 is
    // about 7092 m, and far cuts it to 650. Just above 1 a square root of 1 - y * y would be NaN,
    // which the finite check catches.
    const float up30 = std::sin(30 * engine::Mathf::Deg2Rad);
    const float flat30 = std::cos(30 * engine::Mathf::Deg2Rad);
    const struct {
        Vector3 direction;
        float length;
    } cases[] = {
        {{0, 0, 1}, 100},
        {{0, up30, flat30}, 115.47f},
        {{0, -up30, flat30}, 115.47f},
        {{0, 1, 0}, far},              // straight up: no horizontal reach at all
        {{0, 1.0000001f, 0}, far},     // rounding past 1
        {{0, 0.9999f, 0.0141f}, far},  // 7 km along the ray, beyond what the camera draws
    };
    for (const auto& c : cases) {
        const float l = controller->RopeLength(c.direction, far);
        EXPECT_TRUE(std::isfinite(l));
        EXPECT_NEAR(l, c.length, 0.05f) << c.direction.y;
    }
}

TEST(RopePull, TheStrengthPeaksAtFiftyMetresAndPushesBeyondAHundred) {
    // The rows lie on d - d * d / 100 - 1: for 30 that is 30 - 9 - 1 = 20. The curve is symmetric
    // about 50, so 10 and 90 both give 8, and it turns negative just short of 99, where the pull
    // becomes a push.
    const struct { float d, scale; } cases[] = {{10, 8}, {30, 20}, {50, 24}, {90, 8}, {100, -1}};
    for (const auto& c : cases) EXPECT_NEAR(AnimationController::ForceScale(c.d), c.scale, 1e-4f) << c.d;
}

}  // namespace
}  // namespace motion_test
