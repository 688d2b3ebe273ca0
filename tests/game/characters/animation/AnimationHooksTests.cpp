// The ground smash's blast, the look-at pass with the weapon's aim offset, and the vehicle entry and
// exit animations with the window in which the player's own step is off.
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Value.h"
#include "engine/physics/Physics.h"
#include "game/characters/damage/HitEntity.h"
#include "game/core/pool/PoolManager.h"
#include "game/vehicles/drivable/DrivableVehicle.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/kinds/Weapon.h"
#include "tests/game/characters/MotionFixture.h"

namespace motion_test {
namespace {

using DunorGame::Character::HitEntity;
using DunorGame::Vehicle::VehicleType;
using In = AnimationController::Input;
namespace CC = DunorGame::Character::CharacterController;

// Tests spawn their own player through MotionTest and then drive the controller by hand. This
// class adds what a hit needs on top of that: the pool, the managers and a target with health.
class HooksTest : public MotionTest {
  protected:
    void SetUp() override {
        MotionTest::SetUp();
        engine::GameObject::Create("PoolManager")->AddComponent<DunorGame::GlobalComponent::PoolManager>();
        // The managers a hit goes through: factions, quests, the player hub, hit effects.
        engine::GameObject* managers =
            engine::ContentLoader::LoadTemplate("templates/characters/CharacterManagers.json");
        ASSERT_NE(managers, nullptr);
        engine::Instantiate(managers, Vector3::Zero(), Quaternion::Identity());
    }
    HitEntity* Dummy(const Vector3& at) {
        engine::GameObject* go = engine::GameObject::Create("Dummy");
        go->SetLayer(engine::Layers::NameToLayer("Character"));
        go->GetTransform()->SetPosition(at);
        // The box is 1.8 m tall around its centre, so a dummy at y = 0.9 stands on the floor.
        // SyncTransforms then gives physics the new position before anything queries it.
        go->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 1.8f, 0.5f});
        engine::Physics::SyncTransforms();
        auto* entity = go->AddComponent<HitEntity>();
        entity->Initialization(true);  // full health, registered
        return entity;
    }
};

// The blast sits at z = 1 for a player at the origin facing +z, which gives the distances in the
// messages: 1.8 - 1 = 0.8 and 1 + 4.5 = 5.5.
TEST_F(HooksTest, ASmashBlastsAMetreAheadAndSparesItsMaker) {
    Spawn(Vector3::Zero(), false);
    ASSERT_TRUE(player->SmashPrefab) << "the player's template has a smash";
    controller->SmashPrefab = player->SmashPrefab;
    HitEntity* near = Dummy({0, 0.9f, 1.8f});
    HitEntity* behind = Dummy({0, 0.9f, -4.5f});
    ASSERT_FLOAT_EQ(near->Health.Current, 100);
    ASSERT_FLOAT_EQ(behind->Health.Current, 100);
    const float health = player->Health.Current;
    controller->Smash();
    EXPECT_LT(near->Health.Current, 100) << "0.8 m from the blast";
    EXPECT_FLOAT_EQ(behind->Health.Current, 100) << "5.5 m from it, out of its range";
    EXPECT_FLOAT_EQ(player->Health.Current, health);

    controller->SmashPrefab = nullptr;
    // Read again because the first blast has already hurt the dummy: the check is for a change,
    // not for full health.
    const float hurt = near->Health.Current;
    controller->Smash();
    EXPECT_FLOAT_EQ(near->Health.Current, hurt) << "no template, no blast";
}

TEST_F(HooksTest, AimingLooksAtAPointShiftedByTheWeaponsAimOffsetTimesTheDistance) {
    Spawn(Vector3::Zero(), false);
    DunorGame::Weapon::WeaponController* wc = player->WeaponController();
    ASSERT_NE(wc, nullptr);
    ASSERT_NE(wc->CurrentWeapon(), nullptr);
    // Only x is set, so the expected shift is purely sideways. At about 20 m it comes to 0.1 * 20
    // = 2 m along the player's right.
    wc->CurrentWeapon()->AimOffset = engine::Vector2(0.1f, 0);
    CC::AttackState attack;
    attack.Clear();
    In in;
    in.lookPos = Vector3(0, 1.5f, 20);
    in.AttackState = &attack;
    Move(in, 3);
    Tick();
    EXPECT_NEAR((animator->GetLookAtPosition() - in.lookPos).Magnitude(), 0, 1e-3f) << "idle: no offset";
    EXPECT_FLOAT_EQ(animator->GetLookAtWeight(), controller->advancedSettings.IdlelookAtWeights.weight);

    // The input holds a pointer to attack, so this reaches the next Move without touching in.
    attack.Aim = true;
    Move(in, 3);
    Tick();
    engine::Transform* t = player->GetTransform();
    const float r = Vector3::Distance(t->Position(), in.lookPos);
    const Vector3 want = in.lookPos + t->Right() * (0.1f * r);
    EXPECT_NEAR((animator->GetLookAtPosition() - want).Magnitude(), 0, 0.02f)
        << "a tenth of the distance to the right";
    EXPECT_FLOAT_EQ(animator->GetLookAtWeight(), controller->advancedSettings.AimlookAtWeights.weight);
}

// isGetinOutState guards the pair: a start acts while it is false, an end while it is true. The
// test flips the player's enabled flag by hand between calls, so that a call that should do
// nothing would be seen if it wrote the flag after all.
TEST_F(HooksTest, TheExitWindowSwitchesThePlayersStepOffOnceAndBackOnce) {
    Spawn(Vector3::Zero());
    controller->ExitAnimEnd();
    EXPECT_TRUE(player->Enabled()) << "an end without a start changes nothing";
    EXPECT_FALSE(controller->isGetinOutState);
    player->SetEnabled(false);
    controller->ExitAnimEnd();
    EXPECT_FALSE(player->Enabled()) << "not even re-enabling a player someone else switched off";
    player->SetEnabled(true);

    controller->ExitAnimStart();
    EXPECT_FALSE(player->Enabled());
    EXPECT_TRUE(controller->isGetinOutState);
    player->SetEnabled(true);
    controller->ExitAnimStart();
    EXPECT_TRUE(player->Enabled()) << "a second start does nothing";
    player->SetEnabled(false);
    controller->ExitAnimEnd();
    EXPECT_TRUE(player->Enabled());
    EXPECT_FALSE(controller->isGetinOutState);
}

TEST_F(HooksTest, LeavingAVehicleEndsTheWindowAfterSevenTenthsOfTheCurrentClip) {
    Spawn(Vector3::Zero());
    Tick(10);
    const auto clips = animator->GetCurrentAnimatorClipInfo(0);
    ASSERT_FALSE(clips.empty());
    // Taken before the window opens, from the clip that plays at that moment. For a clip of 1.1 s
    // and steps of 0.02 s the delay is 0.77 s: 37 ticks leave the player off, and 3 more, at 0.80
    // s, are past the end.
    const float delay = clips.front().clip->Length() * 0.7f;
    controller->ExitAnimStart();
    controller->GetInOutVehicle(VehicleType::Car, false, false, true, false, false);
    EXPECT_TRUE(animator->GetBool("GetOut"));
    EXPECT_TRUE(animator->GetBool("CharacterLeftFromVehicle"));
    const int before = static_cast<int>(delay / kStep) - 1;
    Tick(before);
    EXPECT_FALSE(player->Enabled()) << "still inside " << delay << " s";
    Tick(3);
    EXPECT_TRUE(player->Enabled());
    EXPECT_FALSE(controller->isGetinOutState);
}

TEST_F(HooksTest, TheVehicleParametersFollowHowThePlayerGetsInOrOut) {
    Spawn(Vector3::Zero(), false);
    controller->GetInOutVehicle(VehicleType::Motorbike, true, true, false, false, false);
    // The literals 2, 4 and 5 in this test pin the number the animator gets for a kind of vehicle,
    // so renumbering them fails here.
    EXPECT_EQ(animator->GetInteger("VehicleType"), 2);
    EXPECT_TRUE(animator->GetBool("GetIn"));
    EXPECT_TRUE(animator->GetBool("ForceGet"));
    EXPECT_FALSE(controller->isGetinOutState) << "getting in schedules no end of the window";

    // A jump out of a moving car in mid-air: not on the ground at once, the force flag untouched.
    animator->SetBool("OnGround", true);
    // OnGround was just set to true, so the false below must come from this call. The force
    // argument is false, yet ForceGet stays true from the motorbike call: jumping out does not
    // write it.
    controller->GetInOutVehicle(VehicleType::Car, false, false, false, true, true);
    EXPECT_TRUE(animator->GetBool("JumpOut"));
    EXPECT_FALSE(animator->GetBool("OnGround"));
    EXPECT_TRUE(animator->GetBool("ForceGet"));

    struct Tank : DunorGame::Vehicle::DrivableVehicle {
        VehicleType GetVehicleType() const override { return VehicleType::Tank; }
    };
    auto* tank = engine::GameObject::Create("Tank")->AddComponent<Tank>();
    // GetIn is still raised from the first call and has to be cleared, or the check after
    // SetGetInTrigger would pass without it.
    animator->ResetTrigger("GetIn");
    controller->SetGetInTrigger(tank);
    EXPECT_TRUE(animator->GetBool("GetIn"));
    EXPECT_EQ(animator->GetInteger("VehicleType"), 4);

    controller->StartInCar(VehicleType::Copter, false, true);
    EXPECT_TRUE(animator->GetBool("StartInCar"));
    EXPECT_TRUE(animator->GetBool("DeadInCar"));
    EXPECT_EQ(animator->GetInteger("VehicleType"), 5);
    EXPECT_TRUE(controller->isGetinOutState);
}

// The event finds its method by the string, so renaming the method without the clips that name it
// breaks the call at run time, not at compile time. The flag means hide: true deactivates the
// object, false activates it.
TEST_F(HooksTest, TheTwoArgumentClipEventHidesAndShowsItsObject) {
    Spawn(Vector3::Zero(), false);
    engine::GameObject* model = engine::GameObject::Create("Model");
    // As a clip event calls it: by name, with a flag and an object.
    player->GetGameObject()->SendMessage("NotAnimatedGetInOutVehicle", {true, engine::ObjectValue(model)});
    EXPECT_FALSE(model->ActiveSelf());
    player->GetGameObject()->SendMessage("NotAnimatedGetInOutVehicle", {false, engine::ObjectValue(model)});
    EXPECT_TRUE(model->ActiveSelf());
}

}  // namespace
}  // namespace motion_test
