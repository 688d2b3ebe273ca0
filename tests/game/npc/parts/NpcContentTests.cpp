// The committed NPC templates, booted as the game boots: the robot's head is a body part that shots meet
// before the body and that passes them on at its counter, wherever the robot stands; an NPC standing
// in deep water drowns through its water sensor, and its dead body floats in the water.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/data/ContentLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/targeting/TargetManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/parts/BodyPartDamageReciever.h"
#include "game/npc/ragdoll/RagdollDrowning.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "tests/game/npc/BootedNpcFixture.h"

namespace npc_content_test {
namespace {

using DunorGame::Character::DamageType;
using DunorGame::Character::HitEntity;
using DunorGame::Enemy::BodyPartDamageReciever;
using DunorGame::Enemy::HumanoidStatusNPC;
using DunorGame::Enemy::RagdollDrowning;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// The path names the bones one by one from the NPC's root, as Find is given the whole way down.
// Renaming or moving one of them in the robot's template makes the lookup return null and stops
// the head test at its assertion.
constexpr const char* kHeadPart = "Model/metarig/hips/spine/chest/neck/head/HeadPart";

class NpcContentTest : public npc_boot_test::BootedNpcTest {
  protected:
    void SetUp() override {
        Boot();
        Floor(100);
        Managers();
        CameraAndSectors();
        GameObject* targeting =
            engine::ContentLoader::LoadTemplate("templates/characters/TargetManager.json");
        ASSERT_NE(targeting, nullptr);
        // The mask is read from the targeting template instead of being spelled out here, so the
        // rays in Shot follow that template's shooting layers when they are edited.
        shots = targeting->GetComponent<DunorGame::Character::TargetManager>()->ShootingLayerMask;
    }
    HumanoidStatusNPC* Take(const char* path, const Vector3& at) {
        GameObject* prefab = engine::ContentLoader::LoadTemplate(path);
        EXPECT_NE(prefab, nullptr) << path;
        // A template that fails to load gives null without reaching the pool. The checks are
        // EXPECT because gtest's ASSERT macros return from a void function and cannot stand in one
        // with a result, so callers must assert on the pointer themselves.
        auto* npc =
            prefab ? pool->GetFromPool<HumanoidStatusNPC>(prefab, at, Quaternion::Identity()) : nullptr;
        EXPECT_NE(npc, nullptr) << path;
        return npc;
    }
    // What a shot from `distance` metres in front of the NPC at `aim` meets first.
    GameObject* Shot(HumanoidStatusNPC* npc, const Vector3& aim, float distance = 4) {
        // The ray starts in front of the NPC and runs back through the aim point for twice the
        // distance. With the default 4 it is 8 m long and ends 4 m behind the aim, so a surface
        // lying a little behind the point is still met. A miss gives null.
        const Vector3 from = aim + npc->GetTransform()->Forward() * distance;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(from, (aim - from).Normalized(), hit, 2 * distance, shots))
            return nullptr;
        return hit.collider->GetGameObject();
    }

    engine::LayerMask shots;
};

TEST_F(NpcContentTest, AShotAtTheRobotsHeadMeetsTheHeadWhichPassesItOnDoubled) {
    HumanoidStatusNPC* robot = Take("templates/npc/Robot.json", {0, 0, 0});
    ASSERT_NE(robot, nullptr);
    Tick(5);
    engine::Transform* at = robot->GetTransform()->Find(kHeadPart);
    ASSERT_NE(at, nullptr);
    auto* part = at->GetGameObject()->GetComponent<BodyPartDamageReciever>();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->RerouteEntity.Get(), robot) << "the copy's part passes hits to the copy's status";
    EXPECT_EQ(part->HitOwner(), robot);
    // The centre is worked out anew on each call, because the robot is moved between the checks
    // and a stored point would stay at the old stand.
    const auto head = [&] {
        return at->GetGameObject()->GetComponent<engine::Collider>()->GetBounds().center;
    };

    // The second stand lies away from the origin and at another depth, so a head part left behind
    // where the robot was taken from the pool would fail there.
    for (const Vector3& stand : {Vector3(0, 0, 0), Vector3(6, 0, -4)}) {
        SCOPED_TRACE(stand.x);
        robot->GetTransform()->SetPosition(stand);
        Tick(3);
        // The allowed distance grows with the bone's world scale: at scale 1 the part's centre
        // must lie 0.1 m from the bone, at scale 2 it would be 0.2 m, within a centimetre.
        EXPECT_NEAR(Vector3::Distance(head(), at->Parent()->Position()), 0.1f * at->LossyScale().y, 0.01f)
            << "the part sits on the head bone";
        EXPECT_EQ(Shot(robot, head()), at->GetGameObject()) << "the head is met before the body";
        EXPECT_EQ(Shot(robot, stand + Vector3(0, 1.2f, 0)), robot->GetGameObject())
            << "the chest is the body";
    }
    const float full = robot->Health.Current;
    const float partHealth = part->Health.Current;
    // Both losses are measured from the same starting health, so they add up: the bullet's 10
    // costs 20, then the blow's 10 brings the total to 30.
    part->OnHit(DamageType::Bullet, nullptr, 10, head(), {0, 0, -1});
    EXPECT_FLOAT_EQ(full - robot->Health.Current, 20);
    part->OnHit(DamageType::MeleeHit, nullptr, 10, head(), {0, 0, -1});
    EXPECT_FLOAT_EQ(full - robot->Health.Current, 30) << "blows by hand are not scaled";
    EXPECT_FLOAT_EQ(part->Health.Current, partHealth) << "the part itself takes nothing";
}

TEST_F(NpcContentTest, AnNpcStandingInDeepWaterDrownsAndItsBodyFloats) {
    // A pit of water 8 m deep beside the floor: the surface at 0, the bed at -8.
    GameObject* bed = GameObject::Create("Bed");
    bed->SetLayer(engine::Layers::NameToLayer("Terrain"));
    bed->GetTransform()->SetPosition({100, -8.5f, 0});
    bed->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    GameObject* water = GameObject::Create("Water");
    water->SetLayer(engine::Layers::NameToLayer("Water"));
    water->GetTransform()->SetPosition({100, 0, 0});
    auto* volume = water->AddComponent<engine::BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetSize({40, 8, 40});
    // The box is centred 4 m under its object and is 8 m high, so it reaches from 0 down to -8,
    // where the top of the 1 m thick bed at -8.5 begins.
    volume->SetCenter({0, -4, 0});

    HumanoidStatusNPC* npc = Take("templates/npc/QuietNPC.json", {100, -3, 0});
    ASSERT_NE(npc, nullptr);
    // The count stops the loop after 200 steps if the NPC does not drown, and the assertion below
    // then reports it instead of the test hanging.
    int steps = 0;
    while (!npc->IsDead() && steps++ < 200) Tick();
    ASSERT_TRUE(npc->IsDead()) << "a head under water drowns";
    EXPECT_EQ(npc->LastDamageType, DamageType::Water);
    EXPECT_FALSE(pool->IsInUse(npc->GetGameObject()));
    auto* floating = runtime_->FindObjectOfType<RagdollDrowning>();
    ASSERT_NE(floating, nullptr) << "the drowned body floats";
    GameObject* body = floating->GetGameObject();
    EXPECT_NEAR(floating->WaterHight(), -1.6f, 1e-3f) << "the sensor's drowning depth under the surface";
    engine::Transform* hips = body->GetTransform()->Find("metarig/hips");
    ASSERT_NE(hips, nullptr);
    // The hips float there; the limbs hang from them, so the body settles lower, well off the bed.
    Tick(150);
    // The height is kept so that a second look 50 steps later can tell a body at rest from one
    // still sinking slowly through the allowed range.
    const float settled = hips->Position().y;
    EXPECT_LT(settled, -1.6f);
    EXPECT_GT(settled, -6.0f) << "it sank towards the bed";
    Tick(50);
    EXPECT_NEAR(hips->Position().y, settled, 0.3f) << "it hangs steady";
}

}  // namespace
}  // namespace npc_content_test
