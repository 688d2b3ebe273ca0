// Collider geometry: bounds and closest points, run-time changes, scale, and mesh colliders.
#include <ostream>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physics_test {
namespace {

// A unit cube around the origin; as a convex hull only its corners count.
PhysicsMesh* Cube() {
    std::vector<Vector3> v;
    // The three low bits of i pick the signs of x, y and z: i = 5 is binary 101 and gives (0.5,
    // -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    // Two triangles to a side, in the order z = -0.5, z = 0.5, y = -0.5, y = 0.5, x = -0.5, x =
    // 0.5. The indices rely on the bit order of the loop above. The caller owns the mesh and must
    // delete it.
    return new PhysicsMesh(v, {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                               2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
}

struct ShapeCase {
    const char* name;
    int kind;  // 0 box, 1 sphere, 2 capsule along x, 3 convex cube
    Vector3 scale;
    // The query and closest points are offsets from the shape's position in world units, so the
    // scale is already worked into the closest point.
    Vector3 query;
    Vector3 closest;
    Vector3 boundsSize;
};

class ColliderGeometryTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

// Each shape sits at (10, 0, 0) under the case's scale.
TEST_P(ColliderGeometryTest, BoundsAndClosestPointFollowTheScaledShape) {
    const ShapeCase& k = GetParam();
    GameObject* go = GameObject::Create("Shape");
    go->GetTransform()->SetPosition({10, 0, 0});
    go->GetTransform()->SetLocalScale(k.scale);
    PhysicsMesh* mesh = Cube();
    Collider* c = nullptr;
    if (k.kind == 0) c = go->AddComponent<BoxCollider>();
    if (k.kind == 1) c = go->AddComponent<SphereCollider>();
    if (k.kind == 2) {
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->SetDirection(0);
        c = capsule;
    }
    if (k.kind == 3) {
        auto* m = go->AddComponent<MeshCollider>();
        m->SetConvex(true);
        m->SetSharedMesh(mesh);
        c = m;
    }
    // Lets physics take in the new shape before it is queried.
    Tick();
    const Vector3 at = Vector3{10, 0, 0} + k.query;
    EXPECT_LT(Vector3::Distance(c->ClosestPoint(at), Vector3{10, 0, 0} + k.closest), 0.02f);
    // A point inside the shape is its own closest point, returned unchanged.
    EXPECT_EQ(c->ClosestPoint({10, 0, 0}), Vector3(10, 0, 0));
    EXPECT_LT(Vector3::Distance(c->GetBounds().Size(), k.boundsSize), 1e-4f);
    // A ray from the query point to its closest point is along the surface normal there, so it lands
    // on that same point.
    RaycastHit hit;
    // The direction is not of unit length: in the Box case it is 2.5 m long. The hit point must
    // not depend on that.
    ASSERT_TRUE(Physics::Raycast(at, k.closest - k.query, hit));
    EXPECT_LT(Vector3::Distance(hit.point, Vector3{10, 0, 0} + k.closest), 0.02f);
    // The object goes first, because its collider may still point at the mesh deleted next.
    DestroyImmediate(go);
    delete mesh;
}

// A sphere stays round under uneven scale and takes the largest factor: 0.5 * 3 = 1.5 in
// ScaledSphere, with bounds of 3 m each way. A box scales per axis, so z gives 0.5 * 2 = 1. The
// default capsule is 2 m long with a radius of 0.5 m, and a query beside its straight part keeps
// its x of 0.3.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderGeometryTest,
    ::testing::Values(ShapeCase{"Box", 0, {1, 1, 1}, {3, 0, 0}, {0.5f, 0, 0}, {1, 1, 1}},
                      ShapeCase{"StretchedBox", 0, {4, 1, 2}, {0, 0, 3}, {0, 0, 1}, {4, 1, 2}},
                      ShapeCase{"Sphere", 1, {1, 1, 1}, {0, 3, 0}, {0, 0.5f, 0}, {1, 1, 1}},
                      ShapeCase{"ScaledSphere", 1, {1, 3, 1}, {0, 0, 3}, {0, 0, 1.5f}, {3, 3, 3}},
                      ShapeCase{"CapsuleEnd", 2, {1, 1, 1}, {3, 0, 0}, {1, 0, 0}, {2, 1, 1}},
                      ShapeCase{"CapsuleSide", 2, {1, 1, 1}, {0.3f, 3, 0}, {0.3f, 0.5f, 0}, {2, 1, 1}},
                      ShapeCase{"ConvexCube", 3, {2, 2, 2}, {0, 0, 3}, {0, 0, 1}, {2, 2, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RotatedBoxBoundsEncloseTheTurnedBox) {
    GameObject* go = Box("Turned", {0, 0, 0}, {2, 1, 1}, 0);
    go->GetTransform()->SetRotation(Quaternion::AngleAxis(90, Vector3::Up()));
    // A quarter turn about the vertical swaps the x and z extents, so the 2 m side now lies along
    // z.
    EXPECT_LT(Vector3::Distance(Col(go)->GetBounds().Size(), {1, 1, 2}), 1e-4f);
    // The bounds follow the transform at once, before any step.
    go->GetTransform()->SetRotation(Quaternion::Identity());
    EXPECT_LT(Vector3::Distance(Col(go)->GetBounds().Size(), {2, 1, 1}), 1e-4f);
}

TEST_F(PhysicsTest, ShapesChangedAtRunTimeAreUsedFromTheNextStep) {
    // The sensor added later must stay where it is put while its reach is tested.
    Physics::SetGravity(Vector3::Zero());
    GameObject* player = GameObject::Create("Player");
    player->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 1, 0});
    Tick();
    EXPECT_TRUE(Physics::Raycast({0, 1.8f, 5}, {0, 0, -1}, 10));
    // Crouching: half the height, centre lowered.
    capsule->SetHeight(1);
    // Standing, the capsule spans y from 0 to 2; now it spans 0 to 1 with its foot unmoved. The
    // ray at 1.8 must pass over it and the one at 0.8 must still hit, which shows a smaller shape
    // and not a lost one.
    capsule->SetCenter({0, 0.5f, 0});
    Tick();
    EXPECT_FALSE(Physics::Raycast({0, 1.8f, 5}, {0, 0, -1}, 10));
    EXPECT_TRUE(Physics::Raycast({0, 0.8f, 5}, {0, 0, -1}, 10));

    GameObject* sensor = Box("Sensor", {5, 0, 0}, {1, 1, 1}, 0, true);
    auto* box = sensor->GetComponent<BoxCollider>();
    box->SetSize({1, 1, 6});
    // The box now spans z from 0 to 6 in place of -0.5 to 0.5. The sphere at z = 5.5 touches only
    // the new shape, and the one at -0.4 would have touched only the old.
    box->SetCenter({0, 0, 3});
    Tick();
    EXPECT_TRUE(Physics::CheckSphere({5, 0, 5.5f}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({5, 0, -0.4f}, 0.1f));
}

// A body's collider on a child object: moving that object within the body reshapes the body, and
// its layer decides what it collides with, as for a collider on the body's own object.
TEST_F(PhysicsTest, ColliderOnAChildObjectFollowsItsLocalMovesAndItsLayer) {
    // Set ahead for the end of the test: the ground is on layer 9, and the part moves to layer 8
    // once it has been seen resting there.
    Layers::SetCollide(8, 9, false);
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, 0)->SetLayer(9);
    GameObject* root = GameObject::Create("Crate");
    root->GetTransform()->SetPosition({0, 1, 0});
    root->AddComponent<Rigidbody>();
    GameObject* part = GameObject::Create("Bottom");
    part->GetTransform()->SetParent(root->GetTransform(), false);
    // The part's underside is 0.25 + 0.25 = 0.5 m below the root, so the body comes to rest with
    // its root at y = 0.5.
    part->GetTransform()->SetLocalPosition({0, -0.25f, 0});
    part->AddComponent<BoxCollider>()->SetSize({1, 0.5f, 1});
    Steps(40);
    EXPECT_NEAR(root->GetTransform()->Position().y, 0.5f, 0.05f);
    // Lowered within the body, the part lifts it by as much.
    part->GetTransform()->SetLocalPosition({0, -0.75f, 0});
    Steps(40);
    EXPECT_NEAR(root->GetTransform()->Position().y, 1.0f, 0.05f);
    EXPECT_NEAR(part->GetTransform()->Position().y, 0.25f, 0.05f);
    // The root keeps its own layer; the part's layer alone decides, so the crate falls through the
    // ground.
    part->SetLayer(8);
    Steps(30);
    EXPECT_LT(root->GetTransform()->Position().y, 0.0f);
}

TEST_F(PhysicsTest, ConvexMeshBodyLandsOnATriangleMeshFloor) {
    auto* floorMesh = new PhysicsMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3});
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<MeshCollider>()->SetSharedMesh(floorMesh);
    PhysicsMesh* cube = Cube();
    GameObject* crate = GameObject::Create("Crate");
    crate->GetTransform()->SetPosition({0, 2, 0});
    crate->AddComponent<Rigidbody>();
    auto* hull = crate->AddComponent<MeshCollider>();
    hull->SetConvex(true);
    hull->SetSharedMesh(cube);
    // The recorder sits on the crate, so the contact is told from its side: the other collider is
    // the floor, and the normal points up.
    auto* rec = crate->AddComponent<Recorder>();
    Steps(100);
    // The hull is 1 m high around its centre, so it rests half a metre above the floor.
    EXPECT_NEAR(crate->GetTransform()->Position().y, 0.5f, 0.03f);
    ASSERT_NE(rec->First("CollisionEnter"), nullptr);
    EXPECT_EQ(rec->First("CollisionEnter")->other, floor->GetComponent<Collider>());
    EXPECT_NEAR(rec->First("CollisionEnter")->normal.y, 1.0f, 0.05f);
    // Both objects go before the meshes that their colliders refer to.
    DestroyImmediate(crate);
    DestroyImmediate(floor);
    delete cube;
    delete floorMesh;
}

// A mesh edited in place and touched is rebuilt at the next step, whether the collider is static,
// follows a body or is part of one.
struct EditedMeshCase {
    const char* name;
    bool convex;
    bool kinematicBody;
};
// Lives in the same namespace as the struct, where GoogleTest's lookup finds it and prints the
// case by name.
void PrintTo(const EditedMeshCase& c, std::ostream* os) {
    *os << c.name;
}
class EditedMeshTest : public PhysicsTest, public ::testing::WithParamInterface<EditedMeshCase> {};

TEST_P(EditedMeshTest, TouchedMeshIsRebuiltAtTheNextStep) {
    const EditedMeshCase& c = GetParam();
    auto* mesh = c.convex
                     ? Cube()
                     : new PhysicsMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3});
    GameObject* go = GameObject::Create("Edited");
    // Kinematic, so that gravity doesn't move the body between the two rays and the mesh edit
    // alone changes the distance.
    if (c.kinematicBody) go->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* collider = go->AddComponent<MeshCollider>();
    collider->SetConvex(c.convex);
    collider->SetSharedMesh(mesh);
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    // From y = 5 the ray travels 5 m to the flat mesh and 4.5 m to the cube's top. Comparing with
    // this first reading lets one check serve both shapes.
    const float before = hit.distance;
    for (Vector3& v : mesh->vertices) v.y += 1.0f;
    // The vertices are written directly and the collider keeps the same mesh pointer, so Touch is
    // what marks the data as changed.
    mesh->Touch();
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, before - 1.0f, 0.02f);
    DestroyImmediate(go);
    delete mesh;
}

// The four combinations of triangles or hull, with and without a body.
const EditedMeshCase kEditedMeshes[] = {
    {"StaticTriangles", false, false},
    {"StaticHull", true, false},
    {"TrianglesFollowingABody", false, true},
    {"HullOfABody", true, true},
};
INSTANTIATE_TEST_SUITE_P(Meshes, EditedMeshTest, ::testing::ValuesIn(kEditedMeshes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, MeshColliderWithoutAMeshWarnsAndTakesNoPart) {
    // Capturing starts before the collider is added, so the warning is caught whether it comes
    // then or in the tick.
    LogCapture logs;
    GameObject* go = GameObject::Create("Empty");
    go->AddComponent<MeshCollider>();
    Tick();
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "MeshCollider has no usable mesh"));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 1));
}

}  // namespace
}  // namespace physics_test
