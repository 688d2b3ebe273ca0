// The player's start-up and physics step on its template: the order of the start-up, stamina for
// sprints and jumps, swimming and drowning, the flight ceiling, the weapon switch in flight and fall
// damage on landing.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/PlayerInitializer.h"
#include "game/characters/targeting/TargetManager.h"
#include "game/core/sound/AudioSeams.h"
#include "game/input/manager/InputManager.h"
#include "game/weapons/controller/WeaponController.h"
#include "tests/game/characters/MotionFixture.h"

namespace motion_test {
namespace {

using DunorGame::Character::MoveState;
using DunorGame::InputSystem::InputManager;
using DunorGame::InputSystem::InputType;

class PlayerTest : public MotionTest {
  protected:
    void SetUp() override {
        MotionTest::SetUp();
        // The tests drive this axis by name, so it is registered here and taken out again in
        // TearDown before the base fixture shuts down.
        engine::VirtualInput::RegisterAxis("SwitchWeapon");
    }
    void TearDown() override {
        engine::VirtualInput::UnregisterAxis("SwitchWeapon");
        MotionTest::TearDown();
    }
    // Spawns a player and gives it ten steps (0.2 s) to start up. The input manager is fetched
    // after the spawn and again on each call, since several tests start a new player in a loop.
    void Start(const Vector3& at = Vector3::Zero()) {
        Spawn(at);
        input = InputManager::Instance();
        input->IsValid = true;
        Tick(10);
    }
    void Press(InputType type, bool down) { input->SetInput(type, down); }
    void Stick(float x, float y) { input->SetInput(InputType::Move, engine::Vector2(x, y)); }
    float Stamina() const { return player->stats.stamina.Current; }
    // The maximum is fixed at 100 as well, so the numbers in the tests do not depend on the
    // template's stamina. Call it after Start, when the player exists.
    void SetStamina(float v) {
        player->stats.stamina.Max = 100;
        player->stats.stamina.Set(v);
    }
    InputManager* input = nullptr;
};

TEST_F(PlayerTest, TheStartUpRunsTheControllerTheWeaponsThenThePlayer) {
    Start();
    // The weapon controller starts on its first weapon; the player's start-up then picks its starting
    // weapon, so the order shows in which weapon is current.
    auto* weapons = player->WeaponController();
    // The asserts stop the test here if the controller or its weapon is absent, since the next
    // line dereferences both.
    ASSERT_NE(weapons, nullptr);
    ASSERT_NE(weapons->CurrentWeapon(), nullptr);
    EXPECT_EQ(weapons->CurrentWeapon()->GetGameObject()->GetName(), "M4MB");
    // The controller was set up before the player handed it the landing callback.
    EXPECT_TRUE(static_cast<bool>(controller->OnFallImpactCallback));
    EXPECT_NEAR(controller->OriginalHeight(), 1.8f, 1e-4f);
    EXPECT_EQ(player->state, MoveState::Default);
}

TEST_F(PlayerTest, TheSoundsHearTheWorldFromThePlayer) {
    engine::GameObject::Create("Interactions")->AddComponent<DunorGame::Character::PlayerInteractionsManager>();
    Start();
    EXPECT_EQ(DunorGame::GlobalComponent::AudioSeams::FindPlayer(), player->GetTransform());
}

TEST_F(PlayerTest, AStartUpWithAPartMissingSaysWhichAndStartsNothing) {
    // The capture has to exist before SetActive(true), because the error is logged while the
    // object is being activated.
    engine::LogCapture log;
    engine::GameObject* go = engine::GameObject::Create("Broken");
    // On an inactive object the components can be added one after another without starting. They
    // wake together at SetActive(true), when the set is final and lacks just the weapon
    // controller.
    go->SetActive(false);
    go->AddComponent<AnimationController>();
    auto* p = go->AddComponent<Player>();
    go->AddComponent<DunorGame::Character::PlayerInitializer>();
    go->SetActive(true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the player has no WeaponController"));
    EXPECT_EQ(p->StartingWeaponName, "M4MB");
}

TEST_F(PlayerTest, SprintingCostsStaminaAndItRefillsOnlyAfterTheDelay) {
    Start();
    SetStamina(50);
    Stick(0, 1);
    Press(InputType::Sprint, true);
    // Fifty steps of 0.02 s make one second, so the cost is 0.4 and the stamina ends near 49.6.
    Tick(50);
    EXPECT_EQ(player->state, MoveState::Sprint);
    EXPECT_NEAR(Stamina(), 50 - 0.4f, 0.05f) << "0.4 a second of sprint";
    EXPECT_TRUE(player->IsSprinting());
    // Standing still: nothing for 1.5 s, then the regeneration.
    Press(InputType::Sprint, false);
    Stick(0, 0);
    // The first sample is taken after 1.2 s of rest and the second after 1.4 s, both inside the
    // 1.5 s delay. The last 40 steps reach 2.2 s, which leaves time for some regeneration.
    Tick(60);
    const float afterSprint = Stamina();
    Tick(10);
    EXPECT_NEAR(Stamina(), afterSprint, 1e-4f) << "still within the refill delay";
    Tick(40);
    EXPECT_GT(Stamina(), afterSprint);
}

TEST_F(PlayerTest, WithoutStaminaTheSprintFallsThroughToTheBaseState) {
    Start();
    // At 0.4 a second this amount would last half a second, yet the sprint is refused within five
    // steps (0.1 s). The state is thus given up before the stamina reaches zero.
    SetStamina(0.2f);
    Stick(0, 1);
    Press(InputType::Sprint, true);
    Tick(5);
    EXPECT_EQ(player->state, MoveState::Default);
    // The button is still held in the input manager; it is the player's own copy of the input that
    // was cleared.
    EXPECT_FALSE(player->inputs.sprint);
}

TEST_F(PlayerTest, AJumpCostsFiveStaminaAndIsCancelledWithoutThem) {
    const struct {
        float stamina;
        bool jumps;
        // A cancelled jump is free: 50 drops to 45, but 4 stays 4.
        float after;
    } cases[] = {{50, true, 45}, {4, false, 4}};
    for (const auto& c : cases) {
        Start();
        Tick(30);
        SetStamina(c.stamina);
        Press(InputType::Jump, true);
        // The button is down for exactly one step, and the animation state is read right after it,
        // while the jump is still the current state.
        Tick();
        Press(InputType::Jump, false);
        EXPECT_EQ(controller->CurAnimState() == AnimState::Jump, c.jumps) << c.stamina;
        EXPECT_NEAR(Stamina(), c.after, 1e-3f) << c.stamina;
        if (c.jumps) {
            EXPECT_FLOAT_EQ(player->StaminaRefillDelay, 1.5f);
        }
        // Destroy takes effect in the next step, so the Tick below must run before the next pass
        // spawns another player.
        engine::Destroy(player->GetGameObject());
        Tick();
    }
}

// The crosshair follows and reddens on its target only while the player holds fire back; with the
// auto-aim off the player leaves both alone.
TEST_F(PlayerTest, TheCrosshairFollowsItsTargetOnlyWhileThePlayerIsNotFiring) {
    auto* targeting =
        engine::GameObject::Create("Targeting")->AddComponent<DunorGame::Character::TargetManager>();
    engine::Transform* board = engine::GameObject::Create("Board")->GetTransform();
    Start();
    struct Case {
        const char* name;
        bool autoAim, target, fire;
        // These are the flags expected after the steps, not values that are set.
        bool move, colour;
    } cases[] = {
        {"a target, no shot", true, true, false, true, true},
        {"a target under fire", true, true, true, false, false},
        {"nothing under the crosshair", true, false, false, false, false},
        {"auto-aim off: left as it was", false, true, false, false, true},
    };
    for (const Case& c : cases) {
        // Without a crosshair in this scene the service switched its auto-aim off at its start.
        targeting->UseAutoAim = c.autoAim;
        targeting->AutoAimTarget = c.target ? board : nullptr;
        // The two flags start out different, so a change to either one can be seen. With auto-aim
        // off they must still read false and true, although that case has a target and no shot,
        // which would otherwise turn MoveCrosshair on.
        targeting->MoveCrosshair = false;
        targeting->ColorCrosshair = true;
        Press(InputType::Fire, c.fire);
        Tick(3);
        EXPECT_EQ(targeting->MoveCrosshair, c.move) << c.name;
        EXPECT_EQ(targeting->ColorCrosshair, c.colour) << c.name;
    }
    Press(InputType::Fire, false);
}

// A pool: a water trigger whose object sits at the surface.
void Water(float surface) {
    engine::GameObject* go = engine::GameObject::Create("Water");
    go->SetLayer(engine::Layers::NameToLayer("Water"));
    go->GetTransform()->SetPosition({0, surface, 0});
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    // A centre 5 below the object and a height of 10 put the top face exactly at the object's
    // height. A surface of 2.5 gives water from y -7.5 to 2.5.
    box->SetCenter({0, -5, 0});
    box->SetSize({20, 10, 20});
}

TEST_F(PlayerTest, DeepWaterSwimsShallowWaterWadesAndOnlyAnEmptyStaminaDrowns) {
    const struct {
        float surface, stamina;
        // The controller is 1.8 m tall, so a surface at 1.0 leaves the head out while one at 2.5
        // covers it.
        bool swims, drowns;
    } cases[] = {{1.0f, 50, false, false}, {2.5f, 50, true, false}, {2.5f, 0, true, true}};
    for (const auto& c : cases) {
        // The pool is made before the player, which therefore spawns in the water.
        Water(c.surface);
        Start();
        SetStamina(c.stamina);
        // Without this the case with 0 stamina could regain some during the second and stop
        // drowning.
        player->stats.stamina.RegenPerSecond = 0;
        // Health is read after the start-up, so the loss below covers just the 50 steps that
        // follow: one second at 10 a second.
        const float health = player->Health.Current;
        Tick(50);
        EXPECT_EQ(player->IsSwiming, c.swims) << c.surface << " " << c.stamina;
        EXPECT_EQ(player->IsDrowning, c.drowns) << c.surface << " " << c.stamina;
        if (c.drowns) {
            EXPECT_NEAR(player->Health.Current, health - 10, 0.5f) << "10 a second";
        } else {
            EXPECT_FLOAT_EQ(player->Health.Current, health);
        }
        engine::Destroy(player->GetGameObject());
        // The pool is looked up by name, so the old one must be gone before the next pass adds
        // another called Water. The Tick completes both removals.
        engine::Destroy(engine::GameObject::Find("Water"));
        Tick();
    }
}

TEST_F(PlayerTest, AboveTheCeilingInFlightThePlayerLosesHealthEverySecond) {
    Start();
    const float health = player->Health.Current;
    controller->MaxHigh = -1;  // the floor is already too high
    player->defMoveState = MoveState::Fly;
    Tick(50);
    // One second costs 25. A single step is worth 25 * 0.02 = 0.5, so the tolerance of 0.6 allows
    // for one step more or less.
    EXPECT_NEAR(player->Health.Current, health - 25, 0.6f);
    player->defMoveState = MoveState::Default;
    const float onFoot = player->Health.Current;
    // The ceiling is still at -1 here; just the move state has changed, so the unchanged health is
    // due to that.
    Tick(20);
    EXPECT_FLOAT_EQ(player->Health.Current, onFoot) << "only in flight";
}

TEST_F(PlayerTest, TheFlyingWeaponSwitchSkipsNamedMeleeWeaponsAndEndsAfterOnePass) {
    Start();
    auto* wc = player->WeaponController();
    // Only named melee weapons: a switch in flight must not loop for ever.
    for (const auto& w : wc->Weapons) {
        // Type and list name are set on every weapon, which leaves the switch in flight no weapon
        // to settle on and forces its search to end by itself.
        w->WeaponType = DunorGame::Weapon::WeaponType::Melee;
        w->WeaponNameInList = DunorGame::Shop::WeaponNameList::Knife;
    }
    player->defMoveState = MoveState::Fly;
    const std::string before = wc->CurrentWeapon()->GetGameObject()->GetName();
    engine::VirtualInput::SetAxis("SwitchWeapon", 1);
    Tick();
    // The switch is triggered by the axis coming back to 0, as
    // HoldingTheSwitchAxisSwitchesOnceWhenItComesBack shows, so setting it to 1 is not enough.
    engine::VirtualInput::SetAxis("SwitchWeapon", 0);
    Tick();
    EXPECT_NE(wc->CurrentWeapon(), nullptr);
    // Two weapons, one full pass plus the first switch: it lands back where a single switch goes.
    EXPECT_NE(wc->CurrentWeapon()->GetGameObject()->GetName(), before);
}

TEST_F(PlayerTest, HoldingTheSwitchAxisSwitchesOnceWhenItComesBack) {
    Start();
    auto* wc = player->WeaponController();
    const std::string before = wc->CurrentWeapon()->GetGameObject()->GetName();
    engine::VirtualInput::SetAxis("SwitchWeapon", 1);
    Tick(20);
    EXPECT_EQ(wc->CurrentWeapon()->GetGameObject()->GetName(), before) << "not while held";
    engine::VirtualInput::SetAxis("SwitchWeapon", 0);
    // With two weapons a second switch would bring the first one back, so a different name after
    // three steps also rules out a double switch.
    Tick(3);
    EXPECT_NE(wc->CurrentWeapon()->GetGameObject()->GetName(), before);
}

TEST_F(PlayerTest, AHardLandingHurtsByItsSpeedAndASoftOneDoesNot) {
    const struct {
        float height;
        bool hurts;
    } cases[] = {{2, false}, {8, true}};
    for (const auto& c : cases) {
        Start({0, c.height, 0});
        // Start() ran some frames of the fall already; measure from the landing.
        const float health = player->Health.Current;
        // Two seconds of steps are enough for the fall from 8 m to end in a landing.
        Tick(100);
        const float lost = health - player->Health.Current;
        if (c.hurts) {
            // The damage follows the speed at impact, so the test accepts a range. The 2 m fall
            // must cost exactly nothing.
            EXPECT_GT(lost, 9) << c.height;
            EXPECT_LT(lost, 14) << c.height;
        } else {
            EXPECT_FLOAT_EQ(lost, 0) << c.height;
        }
        engine::Destroy(player->GetGameObject());
        Tick();
    }
}

}  // namespace
}  // namespace motion_test
