// Ray, shape-cast and overlap queries over one small scene.
#include <algorithm>
#include <functional>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physics_test {
namespace {

// Along +z from the origin at height 1: a trigger (layer 9) from z 1.5 to 2.5, a wall (layer 8)
// from 4.5 to 5.5, a post on layer 31 from 7.5 to 8.5; a ground slab (layer 0) with its top at 0.
class QueryTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Nothing here has a body, but some tests add one, and it must stay where it is placed.
        Physics::SetGravity(Vector3::Zero());
        // A mass of 0 throughout means no Rigidbody in the scene, so hit.rigidbody is null until a
        // test adds a body.
        ground = Box("Ground", {0, -0.5f, 0}, {40, 1, 40}, 0);
        trigger = Box("Trigger", {0, 1, 2}, {2, 2, 1}, 0, true);
        trigger->SetLayer(9);
        wall = Box("Wall", {0, 1, 5}, {4, 2, 1}, 0);
        wall->SetLayer(8);
        post = Box("Post", {0, 1, 8}, {1, 2, 1}, 0);
        post->SetLayer(31);
        Tick();
    }
    GameObject *ground, *trigger, *wall, *post;
};

// One ray and what it should meet. globalHitsTriggers matters only where q is UseGlobal; the other
// two values override it.
struct RayCase {
    const char* name;
    Vector3 origin, direction;
    uint32_t mask;
    QueryTriggerInteraction q;
    bool globalHitsTriggers;
    const char* expected;  // object name, or null for no hit
    float distance;
};

class RaycastTest : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

// Checks the nearest hit and that its fields agree with each other: the distance, the point, the
// normal, and the transform and body of the collider.
TEST_P(RaycastTest, FirstHitFollowsMaskTriggersAndStart) {
    const RayCase& k = GetParam();
    // Changes a global flag, which the fixture's TearDown sets back to true.
    Physics::queriesHitTriggers = k.globalHitsTriggers;
    RaycastHit hit;
    const bool found = Physics::Raycast(k.origin, k.direction, hit, 100.0f, LayerMask(k.mask), k.q);
    // Must stop here on a mismatch, because the lines below read hit.collider, which a miss does
    // not fill in.
    ASSERT_EQ(found, k.expected != nullptr);
    if (!found) return;
    EXPECT_EQ(hit.collider->GetGameObject()->GetName(), k.expected);
    EXPECT_NEAR(hit.distance, k.distance, 1e-3f);
    // Distance is in world units even for a direction that is not of unit length. From (0, 3, 0)
    // along (0, -7, 0) the ground is 3 away and the point is at y 0, not at 3 * 7 below the start.
    EXPECT_LT(Vector3::Distance(hit.point, k.origin + k.direction.Normalized() * k.distance), 1e-3f);
    // Each ray here meets its face squarely, so the normal is exactly opposite to it.
    EXPECT_NEAR(Vector3::Dot(hit.normal, k.direction.Normalized()), -1.0f, 1e-3f);
    EXPECT_EQ(hit.transform, hit.collider->GetTransform());
    EXPECT_EQ(hit.rigidbody, nullptr);
}

constexpr uint32_t kAll = 0xffffffffu;
// The top bit of the mask; the unsigned 1u keeps the shift out of the sign bit.
constexpr uint32_t kLayer31 = 1u << 31;
// Distances follow from the near faces: the trigger at 2 - 0.5 = 1.5, the wall at 4.5 and the post
// at 7.5. The ray that starts at z 5 is inside the wall, skips it and finds the post after 7.5 - 5
// = 2.5. The mask 1u << 3 names a layer no object is on, and the last ray runs along x at z 0, in
// front of the trigger.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTest,
    ::testing::Values(
        RayCase{"HitsTriggerByDefault",
                {0, 1, 0},
                {0, 0, 1},
                kAll,
                QueryTriggerInteraction::UseGlobal,
                true,
                "Trigger",
                1.5f},
        RayCase{"IgnoreSkipsTrigger",
                {0, 1, 0},
                {0, 0, 1},
                kAll,
                QueryTriggerInteraction::Ignore,
                true,
                "Wall",
                4.5f},
        RayCase{"GlobalOffSkipsTrigger",
                {0, 1, 0},
                {0, 0, 1},
                kAll,
                QueryTriggerInteraction::UseGlobal,
                false,
                "Wall",
                4.5f},
        RayCase{"CollideOverridesGlobalOff",
                {0, 1, 0},
                {0, 0, 1},
                kAll,
                QueryTriggerInteraction::Collide,
                false,
                "Trigger",
                1.5f},
        RayCase{"MaskOfLayer31",
                {0, 1, 0},
                {0, 0, 1},
                kLayer31,
                QueryTriggerInteraction::UseGlobal,
                true,
                "Post",
                7.5f},
        RayCase{"MaskWithoutHitLayers",
                {0, 1, 0},
                {0, 0, 1},
                1u << 3,
                QueryTriggerInteraction::UseGlobal,
                true,
                nullptr,
                0},
        RayCase{"StartInsideSkipsThatCollider",
                {0, 1, 5},
                {0, 0, 1},
                kAll,
                QueryTriggerInteraction::UseGlobal,
                true,
                "Post",
                2.5f},
        RayCase{"UnnormalisedDirection",
                {0, 3, 0},
                {0, -7, 0},
                kAll,
                QueryTriggerInteraction::UseGlobal,
                true,
                "Ground",
                3.0f},
        RayCase{"Miss", {0, 1, 0}, {1, 0, 0}, kAll, QueryTriggerInteraction::UseGlobal, true, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, RaycastStopsAtMaxDistance) {
    // The two lengths lie on either side of the trigger's face at 1.5.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 1.4f));
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 1.6f));
}

TEST_F(QueryTest, RaycastAllReturnsEachColliderOnce) {
    // Sorted by name, so the test does not depend on the order in which the hits are returned.
    auto names = [](const std::vector<RaycastHit>& hits) {
        std::vector<std::string> n;
        for (const RaycastHit& h : hits) n.push_back(h.collider->GetGameObject()->GetName());
        std::sort(n.begin(), n.end());
        return n;
    };
    // From z -1 the ray runs to z 19 and passes the three boxes; the ground's top at y 0 stays one
    // unit below it.
    EXPECT_EQ(names(Physics::RaycastAll({0, 1, -1}, {0, 0, 1}, 20)),
              (std::vector<std::string>{"Post", "Trigger", "Wall"}));
    EXPECT_EQ(names(Physics::RaycastAll({0, 1, -1}, {0, 0, 1}, 20, LayerMask::All(),
                                        QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"Post", "Wall"}));
    // The near face is the centre minus the half size, and the ray starts at z -1, hence the + 1:
    // for the wall 5 - 0.5 + 1 = 5.5.
    for (const RaycastHit& h : Physics::RaycastAll({0, 1, -1}, {0, 0, 1}, 20))
        EXPECT_NEAR(h.distance,
                    h.collider->GetTransform()->Position().z - h.collider->GetBounds().extents.z + 1, 1e-3f);
    // Two places for three hits: the call must return the number written, not the number found.
    RaycastHit buffer[2];
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 1, -1}, {0, 0, 1}, buffer, 20), 2);
}

// The line to z 3 passes the trigger and ends before the wall at 4.5, so ignoring triggers leaves
// nothing to hit.
TEST_F(QueryTest, LinecastSeesOnlyWhatIsBetweenItsEnds) {
    EXPECT_TRUE(Physics::Linecast({0, 1, 0}, {0, 1, 3}));
    EXPECT_FALSE(Physics::Linecast({0, 1, 0}, {0, 1, 3}, LayerMask::All(), QueryTriggerInteraction::Ignore));
    RaycastHit hit;
    // Long enough to reach the wall, with a mask that leaves out the trigger in front of it.
    ASSERT_TRUE(Physics::Linecast({0, 1, 0}, {0, 1, 6}, hit, LayerMask(1u << 8)));
    EXPECT_EQ(hit.collider->GetGameObject(), wall);
}

// A shape swept from origin along +z, the object that should stop it, and how far its centre
// travels until then.
struct CastCase {
    const char* name;
    int shape;  // 0 sphere, 1 capsule, 2 box
    Vector3 origin;
    QueryTriggerInteraction q;
    const char* expected;
    float distance;
};

class ShapeCastTest : public QueryTest, public ::testing::WithParamInterface<CastCase> {};

// Each shape reaches half a unit ahead of its centre along +z; one that starts inside the trigger
// does not report it.
TEST_P(ShapeCastTest, StopsWhereTheShapeFirstTouches) {
    const CastCase& k = GetParam();
    RaycastHit hit;
    // Exactly one branch below runs. An unknown shape number leaves this false and fails the test.
    bool found = false;
    if (k.shape == 0) found = Physics::SphereCast(k.origin, 0.5f, {0, 0, 1}, hit, 20, LayerMask::All(), k.q);
    // The capsule lies across the sweep, its ends half a unit to each side in x, so its reach
    // along z is its radius.
    if (k.shape == 1)
        found = Physics::CapsuleCast(k.origin + Vector3{-0.5f, 0, 0}, k.origin + Vector3{0.5f, 0, 0}, 0.5f,
                                     {0, 0, 1}, hit, 20, LayerMask::All(), k.q);
    // The box is given by half extents, so this is a unit cube.
    if (k.shape == 2)
        found = Physics::BoxCast(k.origin, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit, Quaternion::Identity(), 20,
                                 LayerMask::All(), k.q);
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->GetGameObject()->GetName(), k.expected);
    EXPECT_NEAR(hit.distance, k.distance, 0.02f);
    // The point lies on the surface that was hit, half a unit ahead of the stopped centre: for the
    // first sphere 0 + 1.0 + 0.5 = 1.5, the trigger's face. The tolerance is wider than for rays.
    EXPECT_NEAR(hit.point.z, k.origin.z + k.distance + 0.5f, 0.02f);
}

// The distance is the near face minus the reach of 0.5 minus the start: the wall gives 4.5 - 0.5 =
// 4 from z 0, and 2 for the sphere that starts at z 2 inside the trigger.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeCastTest,
    ::testing::Values(
        CastCase{"Sphere", 0, {0, 1, 0}, QueryTriggerInteraction::UseGlobal, "Trigger", 1.0f},
        CastCase{"SphereIgnoringTriggers", 0, {0, 1, 0}, QueryTriggerInteraction::Ignore, "Wall", 4.0f},
        CastCase{"SphereStartingInTrigger", 0, {0, 1, 2}, QueryTriggerInteraction::UseGlobal, "Wall", 2.0f},
        CastCase{"Capsule", 1, {0, 1, 0}, QueryTriggerInteraction::UseGlobal, "Trigger", 1.0f},
        CastCase{"Box", 2, {0, 1, 0}, QueryTriggerInteraction::UseGlobal, "Trigger", 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, SphereCastAllListsEveryColliderAhead) {
    // At height 1 a radius of 0.25 clears the ground, so the three are the trigger, the wall and
    // the post.
    const auto hits = Physics::SphereCastAll({0, 1, 0}, 0.25f, {0, 0, 1}, 20);
    EXPECT_EQ(hits.size(), 3u);
}

struct OverlapCase {
    const char* name;
    int shape;  // 0 sphere, 1 box, 2 capsule
    Vector3 at;
    // The radius for the sphere and capsule, the half extent of each side for the box.
    float size;
    bool hits;
};

class OverlapTest : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {};

// Against a unit box at the origin, whose corner is 0.866 from (1, 1, 1): the boxes around these
// shapes overlap it in every case, the shapes themselves only where expected.
TEST_P(OverlapTest, TestsTheShapesNotTheirBoxes) {
    const OverlapCase& k = GetParam();
    GameObject* box = Box("Box", {0, 0, 0}, {1, 1, 1}, 0);
    Tick();
    std::vector<Collider*> found;
    // The shape number picks one query; the capsule below stands upright, from at to two units
    // above it.
    if (k.shape == 0) found = Physics::OverlapSphere(k.at, k.size);
    if (k.shape == 1)
        found = Physics::OverlapBox(k.at, Vector3::One() * k.size, Quaternion::Euler(45, 45, 0));
    if (k.shape == 2) found = Physics::OverlapCapsule(k.at, k.at + Vector3{0, 2, 0}, k.size);
    EXPECT_EQ(found.size(), k.hits ? 1u : 0u);
    // EXPECT_EQ above does not stop the test, so the size is checked again before the first
    // element is read.
    if (k.hits && !found.empty()) {
        EXPECT_EQ(found[0], Col(box));
    }
    // The yes-or-no queries must agree with the ones that return lists. There is no such check
    // here for boxes.
    if (k.shape == 0) {
        EXPECT_EQ(Physics::CheckSphere(k.at, k.size), k.hits);
    }
    if (k.shape == 2) {
        EXPECT_EQ(Physics::CheckCapsule(k.at, k.at + Vector3{0, 2, 0}, k.size), k.hits);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapTest,
    ::testing::Values(OverlapCase{"SphereNearCorner", 0, {1, 1, 1}, 0.8f, false},
                      OverlapCase{"SphereOverCorner", 0, {1, 1, 1}, 0.9f, true},
                      OverlapCase{"TurnedBoxNearCorner", 1, {1.2f, 1.2f, 1.2f}, 0.5f, false},
                      OverlapCase{"TurnedBoxOverCorner", 1, {0.7f, 0.7f, 0.7f}, 0.5f, true},
                      OverlapCase{"CapsuleBesideEdge", 2, {0.9f, 0.9f, 0}, 0.5f, false},
                      OverlapCase{"CapsuleOverEdge", 2, {0.9f, 0.6f, 0}, 0.5f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, OverlapsFollowMaskAndTriggerPolicyAndFillBuffers) {
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 2}, 0.5f).size(), 1u);
    EXPECT_TRUE(
        Physics::OverlapSphere({0, 1, 2}, 0.5f, LayerMask::All(), QueryTriggerInteraction::Ignore).empty());
    // The sphere sits in the post, but the post is on layer 31 and the mask asks for layer 8.
    EXPECT_TRUE(Physics::OverlapSphere({0, 1, 8}, 0.5f, LayerMask(1u << 8)).empty());
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 8}, 0.5f, LayerMask(kLayer31)).size(), 1u);
    Collider* buffer[1];
    // The sphere touches the trigger, the wall and the ground below, as the next line confirms.
    // With room for one collider the call returns 1 and must not write past the buffer.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 1, 3.5f}, 2.0f, buffer), 1);
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 3.5f}, 2.0f).size(), 3u);
}

// Queries must see a collider at its current transform with no Tick in between, for a crate just
// created, for one just moved, and for a wall without a body after SyncTransforms.
TEST_F(QueryTest, CollidersMovedByTheirTransformAreFoundWhereTheyAre) {
    GameObject* crate = Box("Crate", {10, 1, 0}, {1, 1, 1}, 1);
    Body(crate)->SetIsKinematic(true);
    EXPECT_TRUE(Physics::CheckSphere({10, 1, 0}, 0.1f));
    crate->GetTransform()->SetPosition({-10, 1, 0});
    EXPECT_FALSE(Physics::CheckSphere({10, 1, 0}, 0.1f));
    EXPECT_TRUE(Physics::CheckSphere({-10, 1, 0}, 0.1f));
    wall->GetTransform()->SetPosition({0, 1, 15});
    // Carries the changed transform into the physics world without running a step. The wall's near
    // face is then at 15 - 0.5 = 14.5.
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100, LayerMask(1u << 8)));
    EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
}

TEST_F(QueryTest, QueriesIgnoreWheelsAndCanIgnoreAHierarchy) {
    GameObject* car = Box("Car", {0, 1, 12}, {1, 0.5f, 1}, 100);
    Body(car)->SetIsKinematic(true);
    GameObject* wheel = GameObject::Create("Wheel");
    wheel->GetTransform()->SetParent(car->GetTransform(), false);
    // Puts the wheel at (3, 1, 12) in the world, to the side of the car's box, so that a ray can
    // aim at it alone.
    wheel->GetTransform()->SetLocalPosition({3, 0, 0});
    wheel->AddComponent<WheelCollider>()->SetRadius(1);
    Tick();
    // The ray ends at y 1.5, inside the wheel of radius 1 but above the ground, so a hit could
    // only be the wheel.
    EXPECT_FALSE(Physics::Raycast({3, 5, 12}, {0, -1, 0}, 3.5f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 3, 12}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->GetGameObject(), car);
    EXPECT_EQ(hit.rigidbody, Body(car));
    // The last argument names the root of a hierarchy to leave out. The same ray that hit the car
    // now goes through it to the ground.
    ASSERT_TRUE(Physics::Raycast({0, 3, 12}, {0, -1, 0}, hit, 10, LayerMask::All(),
                                 QueryTriggerInteraction::UseGlobal, car->GetTransform()));
    EXPECT_EQ(hit.collider->GetGameObject(), ground);
}

TEST_F(QueryTest, MeshRaysHitFrontFacesAndReportTheTriangle) {
    // Two triangles facing up (clockwise seen from above), one square metre at y = 3.
    auto* mesh = new PhysicsMesh({{0, 3, 20}, {0, 3, 21}, {1, 3, 21}, {1, 3, 20}}, {0, 1, 2, 0, 2, 3});
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    Tick();
    RaycastHit hit;
    // Seen from above, the diagonal runs from (0, 20) to (1, 21) in x and z. At x 0.8, z 20.2 the
    // ray falls on the side of vertex 3, which belongs to the second triangle, index 1.
    ASSERT_TRUE(Physics::Raycast({0.8f, 5, 20.2f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->GetGameObject(), floor);
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
    EXPECT_EQ(hit.triangleIndex, 1);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // From below the ray meets the backs of the triangles, which do not count as hits.
    EXPECT_FALSE(Physics::Raycast({0.8f, 2, 20.2f}, {0, 1, 0}, hit, 10));
    // The collider still refers to the mesh, which the test owns, so the floor goes first.
    DestroyImmediate(floor);
    delete mesh;
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// One query of each family, run with the default mask (no mask given) or with every layer.
struct MaskCase {
    const char* name;
    // A null mask means calling the overload without one, which is what puts the default mask to
    // the test; passing some value for it would not.
    std::function<bool(const LayerMask* mask)> hits;  // at a box around the origin
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MaskCase. Without it a case would be printed as raw bytes.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class DefaultMaskTest : public PhysicsTest, public ::testing::WithParamInterface<MaskCase> {};

// Runs one query three times against the same box and changes just the layer and then the mask, so
// a difference in the result can come from nothing else.
TEST_P(DefaultMaskTest, QueriesLeaveOutIgnoreRaycastUnlessAskedFor) {
    Physics::SetGravity(Vector3::Zero());
    GameObject* shy = Box("Shy", {0, 0, 0}, {1, 1, 1}, 0);
    Tick();
    const LayerMask all = LayerMask::All();
    // Shows that the query reaches the box at all; without it the expected miss below could be a
    // badly aimed query.
    EXPECT_TRUE(GetParam().hits(nullptr)) << "on the default layer, the default mask sees it";
    shy->SetLayer(2);
    Tick();
    EXPECT_FALSE(GetParam().hits(nullptr)) << "\"Ignore Raycast\" is left out by default";
    EXPECT_TRUE(GetParam().hits(&all));
}

// The rays start 5 in front of the box's centre and meet its near face after 4.5. The line cast
// ends at the mirrored point -kFrom, beyond the box.
const Vector3 kFrom{0, 0, -5}, kForward{0, 0, 1};

INSTANTIATE_TEST_SUITE_P(
    Queries, DefaultMaskTest,
    ::testing::Values(
        MaskCase{"Raycast",
                 [](const LayerMask* m) {
                     // The overloads used here need a hit to fill in; the result is dropped, since
                     // the case asks only whether there was one.
                     RaycastHit hit;
                     return m ? Physics::Raycast(kFrom, kForward, hit, 10, *m)
                              : Physics::Raycast(kFrom, kForward, hit);
                 }},
        MaskCase{"RaycastAll",
                 [](const LayerMask* m) {
                     // The negation applies to the result of empty() at the end, so this is true
                     // when at least one hit came back.
                     return !(m ? Physics::RaycastAll(kFrom, kForward, 10, *m)
                                : Physics::RaycastAll(kFrom, kForward))
                                 .empty();
                 }},
        MaskCase{"Linecast",
                 [](const LayerMask* m) {
                     return m ? Physics::Linecast(kFrom, -kFrom, *m) : Physics::Linecast(kFrom, -kFrom);
                 }},
        MaskCase{"SphereCast",
                 [](const LayerMask* m) {
                     RaycastHit hit;
                     return m ? Physics::SphereCast(kFrom, 0.2f, kForward, hit, 10, *m)
                              : Physics::SphereCast(kFrom, 0.2f, kForward, hit);
                 }},
        MaskCase{"BoxCastAll",
                 [](const LayerMask* m) {
                     const Vector3 half{0.2f, 0.2f, 0.2f};
                     return !(m ? Physics::BoxCastAll(kFrom, half, kForward, Quaternion::Identity(), 10, *m)
                                : Physics::BoxCastAll(kFrom, half, kForward))
                                 .empty();
                 }},
        MaskCase{"OverlapSphere",
                 [](const LayerMask* m) {
                     // The overlap and check queries sit at the middle of the box, so nothing but
                     // the layer can make them miss.
                     return !(m ? Physics::OverlapSphere({0, 0, 0}, 0.2f, *m)
                                : Physics::OverlapSphere({0, 0, 0}, 0.2f))
                                 .empty();
                 }},
        MaskCase{"OverlapBox",
                 [](const LayerMask* m) {
                     const Vector3 half{0.2f, 0.2f, 0.2f};
                     return !(m ? Physics::OverlapBox({0, 0, 0}, half, Quaternion::Identity(), *m)
                                : Physics::OverlapBox({0, 0, 0}, half))
                                 .empty();
                 }},
        MaskCase{"CheckCapsule",
                 [](const LayerMask* m) {
                     return m ? Physics::CheckCapsule({0, -0.2f, 0}, {0, 0.2f, 0}, 0.1f, *m)
                              : Physics::CheckCapsule({0, -0.2f, 0}, {0, 0.2f, 0}, 0.1f);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
