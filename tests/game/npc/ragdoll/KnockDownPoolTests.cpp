// Knock-downs of the city's pedestrian, booted as the game boots and counted in the shared pools: a heavy
// blow wakes its combat brain as it falls, and it dies at any stage of the episode; an alarm reaches it
// where it lies; two bodies struck side by side lie each on a wake-up of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/data/ContentLoader.h"
#include "engine/physics/Collision.h"
#include "game/characters/damage/HitEntity.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/base/BaseNPC.h"
#include "game/npc/brain/SmartHumanoidController.h"
#include "game/npc/ragdoll/RagdollWakeUper.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "tests/game/npc/BootedNpcFixture.h"

namespace knock_down_pool_test {
namespace {

using DunorGame::Character::DamageType;
using DunorGame::Enemy::HumanoidNPC;
using DunorGame::Enemy::HumanoidStatusNPC;
using DunorGame::Enemy::RagdollState;
using DunorGame::Enemy::RagdollWakeUper;
using DunorGame::Enemy::SmartHumanoidController;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using Type = DunorGame::Enemy::BaseNPC::NPCControllerType;

constexpr const char* kPedestrian = "templates/npc/Pedestrian.json";
constexpr const char* kRagdoll = "templates/characters/HumanRagdoll.json";
constexpr const char* kWakeUp = "templates/characters/HumanWakeUp.json";

class KnockDownPoolTest : public npc_boot_test::BootedNpcTest {
  protected:
    void SetUp() override {
        Boot();
        Floor(100);
        Managers();
        CameraAndSectors();
        // The crate gets neither a collider nor a body, so nothing here really runs into the NPC.
        // It serves as the other party in the collision that Strike builds by hand.
        crate = GameObject::Create("Crate");
        crate->SetLayer(engine::Layers::NameToLayer("BigDynamic"));
    }
    HumanoidStatusNPC* Take(const Vector3& at) {
        GameObject* prefab = engine::ContentLoader::LoadTemplate(kPedestrian);
        EXPECT_NE(prefab, nullptr);
        return prefab ? pool->GetFromPool<HumanoidStatusNPC>(prefab, at, Quaternion::Identity()) : nullptr;
    }
    // The count goes by template and falls back to 0 when the template does not load or the pool
    // has no entry for it. A 0 therefore proves a return only after the same test has seen a
    // higher count, as these tests do first.
    int InUse(const char* path) {
        GameObject* prefab = engine::ContentLoader::LoadTemplate(path);
        const DunorGame::GlobalComponent::PoolConfig* config = prefab ? pool->GetConfig(prefab) : nullptr;
        return config ? config->ItemsInUse() : 0;
    }
    // The heavy crate of the smoke runs meeting the NPC's back at 9 m/s.
    void Strike(HumanoidStatusNPC* npc) {
        // The collision is handed straight to the NPC, so the knock-down has happened when this
        // returns and the tests read the ragdoll without a tick. Velocity and contact normal both
        // point along the NPC's forward, which makes the full 9 m/s count along the normal.
        engine::Collision c;
        c.gameObject = crate;
        c.transform = crate->GetTransform();
        const Vector3 forward = npc->GetTransform()->Forward();
        c.relativeVelocity = forward * 9;
        engine::ContactPoint p;
        p.point = npc->GetTransform()->Position() + Vector3(0, 1, 0);
        p.normal = forward;
        c.contacts.push_back(p);
        npc->OnCollisionEnter(c);
    }
    static HumanoidNPC* Body(HumanoidStatusNPC* npc) { return npc->GetComponent<HumanoidNPC>(); }

    GameObject* crate = nullptr;
};

// The state is the one the body must reach before the shot falls. The name becomes the end of the
// test's name, so it must keep to letters, digits and underscores, as gtest demands.
struct Stage {
    const char* name;
    RagdollState state;
};

class DeathAsItLies : public KnockDownPoolTest, public ::testing::WithParamInterface<Stage> {};

TEST_P(DeathAsItLies, ABlowWakesTheBrainAsTheBodyFallsAndADeathAtAnyStageReturnsItsWakeUp) {
    HumanoidStatusNPC* npc = Take({0, 0, 0});
    ASSERT_NE(npc, nullptr);
    Tick(5);
    ASSERT_EQ(Body(npc)->CurrentControllerType(), Type::Pedestrian);
    Strike(npc);
    ASSERT_NE(npc->CurrentRagdoll(), nullptr);
    EXPECT_EQ(Body(npc)->CurrentControllerType(), Type::Smart) << "the hit woke the brain as it fell";
    // The brain's object is remembered while the NPC still holds it, so that its return to the
    // pool can be checked after the death.
    GameObject* brain = Body(npc)->CurrentController()->GetGameObject();
    RagdollWakeUper* w = npc->CurrentWakeUper();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(InUse(kWakeUp), 1);
    EXPECT_EQ(InUse(kRagdoll), 1);

    // The blow leads through lying, blending and getting up in that order, and the wait ends at
    // the state of the case. The limit of 400 ticks is 8 s at 0.02 s a step.
    ASSERT_TRUE(TickUntil([&] { return w->CurrentState == GetParam().state; }, 400));
    // A shot at the NPC itself, as the smoke run's, not at one of its bones.
    npc->OnHit(DamageType::Bullet, nullptr, 150, npc->GetTransform()->Position(), {0, 0, 1});
    EXPECT_TRUE(npc->IsDead());
    EXPECT_EQ(npc->CurrentWakeUper(), nullptr);
    // No tick lies between the shot and these counts, so the wake-up must go back within the death
    // itself, while the ragdoll stays lent until its destroy time.
    EXPECT_EQ(InUse(kWakeUp), 0) << "the episode's wake-up is back";
    EXPECT_EQ(InUse(kRagdoll), 1) << "the dead body lies on";
    EXPECT_FALSE(pool->IsInUse(npc->GetGameObject()));
    EXPECT_FALSE(pool->IsInUse(brain)) << "its brain went back with it";
    EXPECT_EQ(sink->events.size(), 1u);
    // The destroy time is in seconds and is turned into ticks: 5 s at 0.02 s a step would give
    // 250, and the ten more cover the rounding down and the frame of the return.
    Tick(static_cast<int>(npc->RagdollDestroyTime / kStep) + 10);
    EXPECT_EQ(InUse(kRagdoll), 0);
    EXPECT_EQ(InUse(kWakeUp), 0);
}

INSTANTIATE_TEST_SUITE_P(Stages, DeathAsItLies,
                         ::testing::Values(Stage{"Lying", RagdollState::Ragdolled},
                                           Stage{"Blending", RagdollState::BlendToAnim},
                                           Stage{"GettingUp", RagdollState::Animated}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KnockDownPoolTest, AnAlarmReachingALyingPedestrianWakesItsBrainWhichRunsOnOnceItIsUp) {
    HumanoidStatusNPC* npc = Take({0, 0, 0});
    ASSERT_NE(npc, nullptr);
    Tick(5);
    // The NPC is put down directly, with no collision and no damage, so its controller is still
    // the pedestrian one and the change checked below can come from the alarm alone.
    npc->ReplaceOnRagdoll(true);
    ASSERT_EQ(Body(npc)->CurrentControllerType(), Type::Pedestrian) << "knocked down without a hit";
    auto* disturber = GameObject::Create("Disturber")->AddComponent<DunorGame::Character::HitEntity>();
    npc->OnHitAlarm(disturber);
    ASSERT_EQ(Body(npc)->CurrentControllerType(), Type::Smart);
    auto* brain = dynamic_cast<SmartHumanoidController*>(Body(npc)->CurrentController());
    ASSERT_NE(brain, nullptr);
    // The NPC's own object is inactive while the ragdoll lies in its place, and the brain is
    // inactive with it. That is why the whole hierarchy is asked and not the brain's own flag.
    EXPECT_FALSE(brain->GetGameObject()->ActiveInHierarchy()) << "it lies with the hidden body";

    ASSERT_TRUE(TickUntil([&] { return npc->GetGameObject()->ActiveSelf(); }, 800)) << "it gets up";
    EXPECT_EQ(InUse(kWakeUp), 0);
    EXPECT_EQ(InUse(kRagdoll), 0);
    // The pointers are compared, so a fresh controller of the same type, put in during the get-up,
    // would fail.
    EXPECT_EQ(Body(npc)->CurrentController(), brain) << "the brain the alarm woke goes on";
    EXPECT_TRUE(brain->IsInited);
    EXPECT_TRUE(brain->GetGameObject()->ActiveInHierarchy());
}

TEST_F(KnockDownPoolTest, OfTwoBodiesStruckSideBySideTheOneKilledReturnsOnlyItsOwnWakeUp) {
    HumanoidStatusNPC* victim = Take({0, 0, 0});
    // The two stand about 0.78 m apart, close enough for their bodies to lie among each other. A
    // death that looked for the nearest wake-up instead of its own could take the wrong one.
    HumanoidStatusNPC* passer = Take({0.6f, 0, 0.5f});
    ASSERT_NE(victim, nullptr);
    ASSERT_NE(passer, nullptr);
    Tick(5);
    Strike(passer);
    Strike(victim);
    RagdollWakeUper* passersWakeUp = passer->CurrentWakeUper();
    ASSERT_NE(passersWakeUp, nullptr);
    ASSERT_NE(victim->CurrentWakeUper(), passersWakeUp);
    EXPECT_EQ(InUse(kWakeUp), 2);

    victim->OnHit(DamageType::Bullet, nullptr, 150, victim->GetTransform()->Position(), {0, 0, 1});
    ASSERT_TRUE(victim->IsDead());
    EXPECT_EQ(InUse(kWakeUp), 1) << "the one still in use is the other body's";
    EXPECT_EQ(passer->CurrentWakeUper(), passersWakeUp);
    EXPECT_TRUE(pool->IsInUse(passersWakeUp->GetGameObject()));
    EXPECT_EQ(InUse(kRagdoll), 2);

    ASSERT_TRUE(TickUntil([&] { return passer->GetGameObject()->ActiveSelf(); }, 800)) << "the other gets up";
    EXPECT_EQ(InUse(kWakeUp), 0);
    // This holds while the dead body's destroy time is longer than the passer needs to get up. A
    // shorter time in the pedestrian's template would bring the count to 0.
    EXPECT_EQ(InUse(kRagdoll), 1) << "only the dead body lies on";
}

}  // namespace
}  // namespace knock_down_pool_test
