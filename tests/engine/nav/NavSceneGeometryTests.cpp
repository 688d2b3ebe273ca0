/*
 * Checks the navigation mesh that is made from a scene's colliders: which of them count, what area
 * they get and how their shapes limit the floor. The fixture installs physics beside navigation
 * and lays a ground slab; a test adds its colliders and then builds the mesh. One test skips the
 * explicit build and lets the first query do it. Results are read back through mesh queries at
 * chosen points, so a block that counts shows up as missing floor.
 */
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Layers.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavSceneGeometry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/nav/NavTestSupport.h"

using namespace engine;
using namespace navtest;

namespace {

constexpr int kCharacterLayer = 8;

class NavSceneTest : public NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        RegisterPhysicsTypes();
        PhysicsModule::Install(Rt());
        Layers::SetName(kCharacterLayer, "Character");
        waterLayer_ = Layers::NameToLayer("Water");
        // The layer must exist, since -1 would otherwise be handed to SetLayer by the water test.
        ASSERT_GE(waterLayer_, 0);
        // 24 x 20 m of ground, its top at y = 0.
        Box("ground", {0, -0.5f, 0}, {24, 1, 20});
    }
    // The position is the box's centre, so a 2 m wall needs y = 1 to stand on the ground. The
    // collider is returned so that a test can go on to change it or its object.
    BoxCollider* Box(const char* name, const Vector3& at, const Vector3& size, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->GetTransform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    static bool Floor(const Vector3& p, float reach = 0.1f) {
        NavMeshHit hit;
        return NavMesh::SamplePosition(p, hit, reach, NavMesh::kAllAreas);
    }
    // Gives 0 when there is no floor, which differs from plain ground, whose area 0 reads as bit
    // value 1.
    static int AreaBits(const Vector3& p) {
        NavMeshHit hit;
        return NavMesh::SamplePosition(p, hit, 0.2f, NavMesh::kAllAreas) ? hit.mask : 0;
    }
    int waterLayer_ = -1;
};

TEST_F(NavSceneTest, StaticBoxesMakeFloorAndWalls) {
    Box("wall", {0, 1, 0}, {12, 2, 0.5f});
    ASSERT_TRUE(NavMesh::BuildForScene());
    EXPECT_TRUE(Floor({3, 0, -3}));
    EXPECT_FALSE(Floor({0, 0, 0}));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::kAllAreas, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    EXPECT_GT(MaxAbsX(path), 6.0f);
}

TEST_F(NavSceneTest, OnlyStaticEnabledCollidersOnStaticLayersCount) {
    // Each 1.2 m block, if it counted, would leave no floor where it stands.
    const Vector3 size{1.2f, 1.2f, 1.2f};
    Box("dynamic", {-8, 0.6f, -5}, size)->GetGameObject()->AddComponent<Rigidbody>();
    // A kinematic body is the exception: its block still cuts the floor, while the dynamic one
    // before it does not.
    Box("kinematic", {8, 0.6f, -5}, size)->GetGameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Box("character layer", {8, 0.6f, 5}, size, kCharacterLayer);
    Box("trigger", {-8, 0.6f, 5}, size)->SetIsTrigger(true);
    Box("disabled", {-4, 0.6f, 5}, size)->SetEnabled(false);
    Box("inactive", {4, 0.6f, 5}, size)->GetGameObject()->SetActive(false);
    BoxCollider* child = Box("child of a body", {4, 0.6f, -5}, size);
    GameObject* body = GameObject::Create("body");
    body->AddComponent<Rigidbody>();
    // The Rigidbody sits on the parent and not on the collider's own object, so the build has to
    // look up the hierarchy to leave this block out.
    child->GetTransform()->SetParent(body->GetTransform());
    ASSERT_TRUE(NavMesh::BuildForScene());

    EXPECT_TRUE(Floor({-8, 0, -5})) << "dynamic body";
    EXPECT_FALSE(Floor({8, 0, -5})) << "kinematic body";
    EXPECT_TRUE(Floor({8, 0, 5})) << "character layer";
    EXPECT_TRUE(Floor({-8, 0, 5})) << "trigger";
    EXPECT_TRUE(Floor({-4, 0, 5})) << "disabled";
    EXPECT_TRUE(Floor({4, 0, 5})) << "inactive";
    EXPECT_TRUE(Floor({4, 0, -5})) << "collider of a body's child";
}

TEST_F(NavSceneTest, WaterLayerMarksTheWaterArea) {
    // A water volume over the ground, and a raft on the water layer.
    Box("pond", {-6, 0.5f, -5}, {4, 1, 4}, waterLayer_)->SetIsTrigger(true);
    Box("raft", {6, 0.15f, -5}, {4, 0.3f, 4}, waterLayer_);
    ASSERT_TRUE(NavMesh::BuildForScene());
    EXPECT_EQ(AreaBits({-6, 0, -5}), 1 << kWater);
    EXPECT_EQ(AreaBits({6, 0.3f, -5}), 1 << kWater);
    EXPECT_EQ(AreaBits({0, 0, -5}), 1 << 0);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-9, 0, -5}, {-3, 0, -5}, kNoWater, path));
    // Straight through would be 6 m. Round the pond's corners it is 2 * sqrt(1^2 + 2^2) + 4, about
    // 8.5 m.
    EXPECT_GT(path.Length(), 6.5f) << "round the pond";
}

TEST_F(NavSceneTest, RoundShapesAndMeshesCount) {
    GameObject* post = GameObject::Create("post");
    post->GetTransform()->SetPosition({-6, 1, -5});
    post->AddComponent<CapsuleCollider>()->SetRadius(0.5f);
    GameObject* ball = GameObject::Create("ball");
    ball->GetTransform()->SetPosition({6, 0.5f, -5});
    ball->AddComponent<SphereCollider>()->SetRadius(1.0f);
    // A 4 x 4 m deck 1 m up, as a mesh.
    auto* mesh = new PhysicsMesh({{-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, {2, 0, -2}}, {0, 1, 2, 0, 2, 3});
    Assets::Put("tests/nav/platform", typeid(PhysicsMesh), mesh);
    GameObject* deck = GameObject::Create("deck");
    deck->GetTransform()->SetPosition({0, 1, 6});
    deck->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    ASSERT_TRUE(NavMesh::BuildForScene());

    EXPECT_FALSE(Floor({-6, 0, -5}));
    // 1.5 m from the post's axis, beyond its 0.5 m radius plus the agent's half metre.
    EXPECT_TRUE(Floor({-4.5f, 0, -5}));
    EXPECT_FALSE(Floor({6, 0, -5}));
    // The ball's centre is 0.5 m up, so at ground level it is sqrt(1 - 0.25) = 0.87 m wide to each
    // side. With the agent's half metre that blocks about 1.37 m: the point 1.2 m away is closed
    // and the one 2 m away is open.
    EXPECT_FALSE(Floor({7.2f, 0, -5}));
    EXPECT_TRUE(Floor({8, 0, -5}));
    EXPECT_TRUE(Floor({0, 1, 6}));
    EXPECT_FALSE(Floor({0, 0, 6})) << "no head room under the deck";
}

TEST_F(NavSceneTest, SceneMeshIsBuiltOnFirstQuery) {
    Box("wall", {0, 1, 0}, {12, 2, 0.5f});
    EXPECT_FALSE(module_->HasMesh());
    // This query builds the mesh, as nothing has asked for one before. The wall must already be in
    // it, so the very first answer has to be right.
    EXPECT_FALSE(Floor({0, 0, 0}));
    EXPECT_TRUE(Floor({0, 0, -3}));
}

}  // namespace
