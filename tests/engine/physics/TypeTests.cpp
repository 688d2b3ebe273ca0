// What the rest of the engine relies on: registered names for scene files, debug lines.
#include "engine/core/DebugDraw.h"
#include "engine/core/TypeRegistry.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physics_test {
namespace {

// The fields are those a row asks for, not a complete list: a type may register more without
// failing.
struct FieldsCase {
    const char* type;
    std::vector<const char*> fields;
};

class RegisteredFieldsTest : public ::testing::TestWithParam<FieldsCase> {};

TEST_P(RegisteredFieldsTest, SceneFilesFindEveryFieldByItsName) {
    // Called again for each row so that any row can run alone. Registration therefore has to
    // tolerate being repeated within one process.
    RegisterPhysicsTypes();
    const TypeInfo* t = TypeRegistry::FindByName(GetParam().type);
    // Fatal on failure, since the loop below reads through this pointer.
    ASSERT_NE(t, nullptr) << GetParam().type;
    for (const char* f : GetParam().fields)
        EXPECT_NE(t->FindField(f), nullptr) << GetParam().type << "." << f;
}

// These strings are what saved scenes refer to, so changing one here to match a renamed field
// would hide that older scenes no longer find it. The case names drop the seven characters of
// "Engine." because a test name may not contain a dot: "Engine.HingeJoint" runs as "HingeJoint".
INSTANTIATE_TEST_SUITE_P(
    Types, RegisteredFieldsTest,
    ::testing::Values(
        FieldsCase{"Engine.Rigidbody",
                   {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "interpolation",
                    "collisionDetectionMode", "constraints", "maxAngularVelocity", "detectCollisions"}},
        FieldsCase{"Engine.BoxCollider",
                   {"enabled", "isTrigger", "sharedMaterial", "material", "center", "size"}},
        FieldsCase{"Engine.SphereCollider", {"center", "radius"}},
        FieldsCase{"Engine.CapsuleCollider", {"center", "radius", "height", "direction"}},
        FieldsCase{"Engine.MeshCollider", {"sharedMesh", "convex"}},
        FieldsCase{"Engine.WheelCollider",
                   {"center", "radius", "mass", "wheelDampingRate", "suspensionDistance",
                    "forceAppPointDistance", "suspensionSpring", "forwardFriction", "sidewaysFriction"}},
        FieldsCase{"Engine.HingeJoint",
                   {"connectedBody", "anchor", "axis", "breakForce", "breakTorque", "useLimits", "limits",
                    "useSpring", "spring", "useMotor", "motor"}},
        FieldsCase{"Engine.CharacterJoint",
                   {"swingAxis", "lowTwistLimit", "highTwistLimit", "swing1Limit", "swing2Limit"}},
        FieldsCase{"Engine.ConfigurableJoint",
                   {"secondaryAxis", "xMotion", "angularXMotion", "lowAngularXLimit", "angularYLimit",
                    "angularZLimit", "linearLimit"}},
        FieldsCase{"Engine.PhysicMaterial",
                   {"dynamicFriction", "staticFriction", "bounciness", "frictionCombine", "bounceCombine"}},
        FieldsCase{"Engine.Rigidbody2D",
                   {"bodyType", "mass", "drag", "angularDrag", "gravityScale", "constraints"}},
        FieldsCase{"Engine.BoxCollider2D", {"isTrigger", "offset", "size"}},
        FieldsCase{"Engine.CircleCollider2D", {"isTrigger", "offset", "radius"}}),
    [](const auto& info) { return std::string(info.param.type).substr(7); });

TEST_F(PhysicsTest, DebugDrawingPushesLinesOnlyWhenAskedTo) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, 0);
    Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
    Steps(3);
    // General debug drawing is on and its list emptied first, so the first render stays empty only
    // because the physics flag is still off.
    DebugDraw::SetEnabled(true);
    DebugDraw::Clear();
    PhysicsModule::Instance()->Render();
    EXPECT_TRUE(DebugDraw::Segments().empty());
    Physics::debugDraw = true;
    PhysicsModule::Instance()->Render();
    // The flag is static and would otherwise stay on for later tests, so it is put back before
    // anything is checked.
    Physics::debugDraw = false;
    // A box has 12 edges, so the two boxes alone would make 24; the drawing has to hold more than
    // that.
    EXPECT_GT(DebugDraw::Segments().size(), 24u);
    DebugDraw::Clear();
    DebugDraw::SetEnabled(false);
}

}  // namespace
}  // namespace physics_test
