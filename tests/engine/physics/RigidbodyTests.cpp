// Bodies: force modes, drag, teleports, activation, kinematic moves, constraints, mass properties.
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physics_test {
namespace {

// Each test builds a small scene, advances the simulation in 0.02 s steps and compares velocities,
// positions or sleep state with values worked out by hand. Gravity is off after SetUp, so tests
// that need falling turn it on themselves, and where they do so relative to FreeBall matters
// because that helper already runs a step. Reads without a step in between check effects that must
// show at once, while reads after Tick or Steps check what the simulation does with them.
// Parameterised fixtures reuse the same setup for tables of cases.
class BodyTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Physics::SetGravity(Vector3::Zero());
    }
    // A free ball of mass 2 and radius 0.5 (moment of inertia 2/5 m r² = 0.2), no drag.
    Rigidbody* FreeBall(const Vector3& at = Vector3::Zero()) {
        // The step at the end means the ball has already been simulated once on return. With
        // gravity on beforehand it comes back slightly fallen and moving; tests that need it
        // exactly at rest set gravity afterwards.
        Rigidbody* rb = Body(Ball("Ball", at, 0.5f, 2));
        rb->SetAngularDrag(0);
        // Far above the spins the exact checks expect, so the limit cannot distort torque results;
        // the clamp test lowers it again.
        rb->SetMaxAngularVelocity(1000);
        Tick();
        return rb;
    }
};

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expected;  // velocity change after one step of a 10 push on mass 2 (or torque 1 on I 0.2)
    float expectedAngular;
};

class ForceModeTest : public BodyTest, public ::testing::WithParamInterface<ForceCase> {};

// Push and torque share one mode, so both halves of the body's response are checked against the
// same rule.
TEST_P(ForceModeTest, VelocityChangeAfterOneStepMatchesTheMode) {
    Rigidbody* rb = FreeBall();
    rb->AddForce({10, 0, 0}, GetParam().mode);
    rb->AddTorque({0, 1, 0}, GetParam().mode);
    Tick();
    EXPECT_NEAR(rb->Velocity().x, GetParam().expected, 1e-4f);
    EXPECT_NEAR(rb->Velocity().y, 0, 1e-6f);
    EXPECT_NEAR(rb->AngularVelocity().y, GetParam().expectedAngular, 1e-3f);
    // Forces last one step.
    Tick();
    // A force still queued from the first step would double the result here, for example 0.2
    // instead of 0.1 m/s in Force mode.
    EXPECT_NEAR(rb->Velocity().x, GetParam().expected, 1e-4f);
}

// Force divides by mass and scales by the step: 10 / 2 * 0.02 = 0.1 m/s. Acceleration skips the
// mass (0.2), Impulse skips the time (5), and VelocityChange skips both (10). The angular column
// follows the same pattern with inertia 0.2 in place of mass.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.0f / 2 * 0.02f, 1.0f / 0.2f * 0.02f},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 10.0f * 0.02f, 0.02f},
                      ForceCase{"Impulse", ForceMode::Impulse, 10.0f / 2, 1.0f / 0.2f},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, RelativeForceAndForceAtPositionUseTheBodysFrame) {
    Rigidbody* rb = FreeBall();
    // A quarter turn about up carries the body's +z onto world +x, so the local push along z must
    // appear as x velocity. No step runs before the push, so it has to use the rotation just
    // written.
    rb->GetTransform()->SetRotation(Quaternion::AngleAxis(90, Vector3::Up()));
    rb->AddRelativeForce({0, 0, 2}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->Velocity().x, 2.0f, 1e-4f);
    // An impulse off the centre also spins: r × J = (0, 1, 0) × (0, 0, 1) = (1, 0, 0).
    rb->AddForceAtPosition({0, 0, 1}, rb->WorldCenterOfMass() + Vector3{0, 1, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->AngularVelocity().x, 1.0f / 0.2f, 1e-3f);
    // Point velocity is v + ω × r. The impulse gives v.z = 1 / 2 = 0.5, and (5, 0, 0) × (0, 1, 0)
    // adds 5 along z.
    EXPECT_NEAR(rb->GetPointVelocity(rb->WorldCenterOfMass() + Vector3{0, 1, 0}).z, 0.5f + 5.0f, 1e-3f);
}

TEST_F(BodyTest, BodyAddedAtRunTimeTakesItsMassBeforeItsFirstStep) {
    GameObject* go = Ball("Late", Vector3::Zero(), 0.5f, 0);  // a static ball first
    Tick();
    auto* rb = go->AddComponent<Rigidbody>();
    // No step runs between adding the component and the impulse, so the mass must take effect
    // immediately: 1000 / 100 = 10 m/s, where 1 kg would give 1000.
    rb->SetMass(100);
    rb->AddForce({1000, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->Velocity().x, 10.0f, 1e-3f) << "the impulse acts on the mass just set, not on 1 kg";
}

struct DragCase {
    const char* name;
    float drag;
    int steps;
};

class DragTest : public BodyTest, public ::testing::WithParamInterface<DragCase> {};

// Dividing keeps the velocity's sign however large the drag is. For drag 1000 one step leaves 10 /
// 21 ≈ 0.48 m/s, whereas multiplying by 1 - 0.02 * 1000 would give -190.
TEST_P(DragTest, EachStepDividesVelocityByOnePlusDtTimesDrag) {
    Rigidbody* rb = FreeBall();
    rb->SetDrag(GetParam().drag);
    rb->SetAngularDrag(GetParam().drag);
    rb->SetVelocity({10, 0, 0});
    rb->SetAngularVelocity({0, 2, 0});
    Steps(GetParam().steps);
    const float factor =
        std::pow(1.0f / (1.0f + 0.02f * GetParam().drag), static_cast<float>(GetParam().steps));
    EXPECT_NEAR(rb->Velocity().x, 10 * factor, 1e-3f);
    EXPECT_NEAR(rb->AngularVelocity().y, 2 * factor, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Drags, DragTest,
                         ::testing::Values(DragCase{"None", 0, 10}, DragCase{"Light", 0.5f, 10},
                                           DragCase{"Heavy", 20, 5}, DragCase{"Huge", 1000, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, WritingTheTransformTeleportsAndKeepsVelocity) {
    Rigidbody* rb = FreeBall();
    rb->SetVelocity({0, 0, 1});
    Steps(5);
    EXPECT_NEAR(rb->GetTransform()->Position().z, 0.1f, 1e-4f);
    // The new z of 0 discards the 0.1 m travelled so far; the kept 1 m/s then adds 0.02 m in the
    // next step.
    rb->GetTransform()->SetPosition({7, 0, 0});
    Tick();
    EXPECT_NEAR(rb->GetTransform()->Position().x, 7.0f, 1e-4f);
    EXPECT_NEAR(rb->GetTransform()->Position().z, 0.02f, 1e-4f);
    EXPECT_NEAR(rb->Velocity().z, 1.0f, 1e-5f);
    rb->SetPosition({0, 3, 0});
    // Queried without a step in between, so SetPosition must already be visible to scene queries.
    EXPECT_TRUE(Physics::CheckSphere({0, 3, 0}, 0.1f));
}

TEST_F(BodyTest, InactiveBodyLeavesAndReturnsAtTheCurrentPoseWithItsNewVelocity) {
    Physics::SetGravity({0, -9.81f, 0});
    Rigidbody* rb = FreeBall({0, 10, 0});
    GameObject* go = rb->GetGameObject();
    Steps(5);
    go->SetActive(false);
    // Taken after deactivation; the exact comparison below holds only if none of the ten steps
    // moves the object.
    const float y = go->GetTransform()->Position().y;
    Steps(10);
    EXPECT_EQ(go->GetTransform()->Position().y, y);
    EXPECT_FALSE(Physics::CheckSphere({0, y, 0}, 0.1f));
    go->GetTransform()->SetPosition({5, 20, 0});
    // Set while the body is out of the simulation. It must survive reactivation and replace the
    // old fall speed.
    rb->SetVelocity({1, 0, 0});
    go->SetActive(true);
    Tick();
    EXPECT_NEAR(go->GetTransform()->Position().x, 5.02f, 1e-4f);
    // One step of gravity from rest: the velocity changes first, then moves the body, giving 9.81
    // * 0.02 * 0.02 ≈ 0.004 m. The earlier fall of about 1.2 m/s would add some 0.024 m, well
    // outside the tolerance.
    EXPECT_NEAR(go->GetTransform()->Position().y, 20.0f - 9.81f * 0.02f * 0.02f, 1e-3f);
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-5f);
}

TEST_F(BodyTest, KinematicMovePositionArrivesWithinTheStepAndPushes) {
    Physics::SetGravity({0, -9.81f, 0});
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, 0);
    GameObject* pusher = Box("Pusher", {0, 0.5f, 0}, {1, 1, 1}, 1);
    Body(pusher)->SetIsKinematic(true);
    // Both boxes are 1 m wide, so centres 1.05 m apart leave a 0.05 m gap and the crate starts
    // untouched.
    GameObject* crate = Box("Crate", {1.05f, 0.5f, 0}, {1, 1, 1}, 1);
    Steps(3);
    for (int i = 1; i <= 25; ++i) {
        // Each target is 0.04 m further on, which is 2 m/s, and has to be reached by the very next
        // step.
        Body(pusher)->MovePosition({0.04f * static_cast<float>(i), 0.5f, 0});
        Tick();
        EXPECT_NEAR(pusher->GetTransform()->Position().x, 0.04f * static_cast<float>(i), 1e-5f);
    }
    // The pusher ends at x = 1 with its front face at 1.5, so a pushed crate sits near 2, while
    // one left alone would still be at 1.05.
    EXPECT_GT(crate->GetTransform()->Position().x, 1.5f);
}

TEST_F(BodyTest, KinematicBodiesIgnoreForcesAndGravity) {
    Rigidbody* rb = FreeBall({0, 5, 0});
    rb->SetIsKinematic(true);
    // Turned on only after the body is kinematic, so the ball has not moved and the pose can be
    // compared exactly.
    Physics::SetGravity({0, -9.81f, 0});
    rb->AddForce({100, 0, 0}, ForceMode::Impulse);
    rb->AddTorque({0, 100, 0}, ForceMode::VelocityChange);
    Steps(5);
    EXPECT_EQ(rb->GetTransform()->Position(), Vector3(0, 5, 0));
    EXPECT_EQ(rb->GetTransform()->Rotation(), Quaternion::Identity());
}

TEST_F(BodyTest, UseGravityAndWorldGravity) {
    Rigidbody* falling = FreeBall({0, 5, 0});
    Rigidbody* floating = FreeBall({3, 5, 0});
    floating->SetUseGravity(false);
    Physics::SetGravity({0, -10, 0});
    Steps(10);
    // 10 m/s² over ten steps of 0.02 s gives 2 m/s; the reversed gravity below cancels it over the
    // same time.
    EXPECT_NEAR(falling->Velocity().y, -2.0f, 1e-4f);
    EXPECT_EQ(floating->Velocity().y, 0.0f);
    Physics::SetGravity({0, 10, 0});
    Steps(10);
    EXPECT_NEAR(falling->Velocity().y, 0.0f, 1e-4f);
}

TEST_F(BodyTest, PositionFreezeIsOnWorldAxes) {
    Rigidbody* rb = FreeBall({0, 5, 0});
    Physics::SetGravity({0, -9.81f, 0});
    // With the body tilted, its own y differs from world y, so a freeze applied to body axes would
    // let the height change.
    rb->GetTransform()->SetRotation(Quaternion::Euler(30, 40, 50));
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY);
    rb->SetVelocity({1, 3, 0});
    Steps(10);
    EXPECT_NEAR(rb->GetTransform()->Position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(rb->GetTransform()->Position().x, 0.2f, 1e-3f);
    EXPECT_EQ(rb->Velocity().y, 0.0f);
}

// A tilted box is spun about world axes; only the turn about its own z must stay at zero.
TEST_F(BodyTest, RotationFreezeIsAboutTheBodysOwnAxis) {
    GameObject* go = Box("Bike", {0, 0, 0}, {0.3f, 1, 2}, 1);
    go->GetTransform()->SetRotation(Quaternion::Euler(0, 35, 0));
    Rigidbody* rb = Body(go);
    rb->SetAngularDrag(0);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotationZ);
    Tick();
    const Vector3 forward = go->GetTransform()->Forward();
    // With the 35° yaw, this torque has about 5.6 along the body's forward axis and 1.0 along its
    // right axis. The first part must vanish and the second must still turn the box.
    rb->AddTorque({4, 0, 4}, ForceMode::Impulse);
    Steps(10);
    const Vector3 w = rb->AngularVelocity();
    EXPECT_NEAR(Vector3::Dot(w, go->GetTransform()->Forward()), 0.0f, 1e-4f);
    EXPECT_GT(std::fabs(Vector3::Dot(w, go->GetTransform()->Right())), 0.5f);
    // Turning about its right axis tips the forward axis out of the ground plane, never sideways.
    EXPECT_NEAR(Vector3::Dot(Vector3::Cross(forward, go->GetTransform()->Forward()), Vector3::Up()), 0.0f,
                1e-3f);
    rb->SetConstraints(RigidbodyConstraints::None);
    rb->AddTorque(go->GetTransform()->Forward() * 2.0f, ForceMode::VelocityChange);
    EXPECT_GT(Vector3::Dot(rb->AngularVelocity(), go->GetTransform()->Forward()), 1.9f);
}

TEST_F(BodyTest, AngularVelocityIsClampedAfterEachStep) {
    Rigidbody* rb = FreeBall();
    rb->SetMaxAngularVelocity(3);
    // Setting 50 rad/s is allowed to exceed the limit of 3; the check comes after the step, which
    // brings it down.
    rb->SetAngularVelocity({0, 50, 0});
    Tick();
    EXPECT_NEAR(rb->AngularVelocity().Magnitude(), 3.0f, 1e-4f);
}

TEST_F(BodyTest, CenterOfMassMovesTheBodyCentreNotTheObject) {
    GameObject* go = Box("Plank", {1, 2, 3}, {4, 0.2f, 1}, 1);
    Rigidbody* rb = Body(go);
    Tick();
    EXPECT_EQ(rb->CenterOfMass(), Vector3::Zero());
    rb->SetCenterOfMass({1.5f, 0, 0});
    EXPECT_EQ(rb->CenterOfMass(), Vector3(1.5f, 0, 0));
    // The object's x of 1 plus the local offset of 1.5 gives 2.5, before any step has run.
    EXPECT_EQ(rb->WorldCenterOfMass(), Vector3(2.5f, 2, 3));
    Tick();
    EXPECT_EQ(go->GetTransform()->Position(), Vector3(1, 2, 3));
    // A push through the new centre does not turn the plank; one through the object's origin does.
    rb->AddForceAtPosition({0, 1, 0}, rb->WorldCenterOfMass(), ForceMode::Impulse);
    EXPECT_NEAR(rb->AngularVelocity().Magnitude(), 0.0f, 1e-5f);
    // The origin lies 1.5 m from the shifted centre, so the same impulse now has a lever arm.
    rb->AddForceAtPosition({0, 1, 0}, go->GetTransform()->Position(), ForceMode::Impulse);
    EXPECT_GT(rb->AngularVelocity().Magnitude(), 0.1f);
    rb->ResetCenterOfMass();
    EXPECT_EQ(rb->CenterOfMass(), Vector3::Zero());
}

TEST_F(BodyTest, InertiaFollowsTheCollidersUntilSetAndResets) {
    GameObject* go = Box("Crate", {0, 0, 0}, {1, 2, 3}, 12);
    Rigidbody* rb = Body(go);
    Tick();
    // Box moments m (b² + c²) / 12.
    EXPECT_TRUE(rb->InertiaTensor() == Vector3(13, 10, 5));
    // Moments computed from the colliders scale with mass, so doubling it doubles them without a
    // step.
    rb->SetMass(24);
    EXPECT_TRUE(rb->InertiaTensor() == Vector3(26, 20, 10));
    rb->SetInertiaTensor({1, 1, 1});
    rb->AddTorque({0, 1, 0}, ForceMode::Impulse);
    // The explicit moment of 1 gives 1 rad/s; the computed moment of 20 would have given 0.05.
    EXPECT_NEAR(rb->AngularVelocity().y, 1.0f, 1e-4f);
    rb->ResetInertiaTensor();
    // The reset computes from the current mass of 24, not from the 12 the box was built with.
    EXPECT_TRUE(rb->InertiaTensor() == Vector3(26, 20, 10));
}

TEST_F(BodyTest, BodyAddedToAnObjectWithCollidersTakesThemOver) {
    GameObject* go = Box("Prop", {0, 5, 0}, {1, 1, 1}, 0);
    Tick();
    EXPECT_EQ(Col(go)->AttachedRigidbody(), nullptr);
    Physics::SetGravity({0, -9.81f, 0});
    Rigidbody* rb = go->AddComponent<Rigidbody>();
    EXPECT_EQ(Col(go)->AttachedRigidbody(), rb);
    Steps(10);
    EXPECT_LT(go->GetTransform()->Position().y, 4.9f);
    // Removing the body must leave the collider behind as static: it stops falling but is still
    // found by the query.
    DestroyImmediate(rb);
    Tick();
    const float y = go->GetTransform()->Position().y;
    Steps(5);
    EXPECT_EQ(go->GetTransform()->Position().y, y);
    EXPECT_TRUE(Physics::CheckSphere({0, y, 0}, 0.1f));
}

TEST_F(BodyTest, SleepAndWakeUp) {
    Rigidbody* rb = FreeBall();
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    rb->SetVelocity({1, 0, 0});
    Steps(2);
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(BodyTest, ExplosionPushesAwayAndFadesWithDistance) {
    Rigidbody* nearBall = FreeBall({2, 0, 0});
    Rigidbody* farBall = FreeBall({-6, 0, 0});
    Rigidbody* outside = FreeBall({0, 0, 11});
    // Distance counts from the blast to each ball's surface: 1.5, 5.5 and 10.5 m, so the last ball
    // lies just outside the radius of 10.
    for (Rigidbody* rb : {nearBall, farBall, outside})
        rb->AddExplosionForce(10, Vector3::Zero(), 10, 0, ForceMode::Impulse);
    EXPECT_GT(nearBall->Velocity().x, 0.0f);
    EXPECT_LT(farBall->Velocity().x, 0.0f);
    EXPECT_GT(nearBall->Velocity().Magnitude(), farBall->Velocity().Magnitude());
    EXPECT_EQ(outside->Velocity(), Vector3::Zero());
    // (1 - 1.5/10) * 10 / 2 at the closest point, which lies on the line through the centre.
    EXPECT_NEAR(nearBall->Velocity().x, 4.25f, 1e-3f);
}

// A slow ball without gravity: it falls asleep after Bullet's two seconds under the speed that the
// sleep threshold (energy per unit mass) stands for, and keeps moving above it.
struct SleepCase {
    const char* name;
    float threshold;  // m²/s²
    float speed;      // m/s
    bool setLate;     // set once the body is in the world
    bool asleep;
};

// Taking energy per unit mass as v² / 2, 0.2 m/s gives 0.02, which lies above the threshold of
// 0.005 but below 0.05. That is why the same speed stays awake in one row and sleeps in others.
const SleepCase kSleepCases[] = {
    {"ProjectDefaultUnderItsSpeed", 0.005f, 0.05f, false, true},
    {"ProjectDefaultAboveItsSpeed", 0.005f, 0.2f, false, false},
    {"HigherThresholdSleepsFaster", 0.05f, 0.2f, false, true},
    {"ChangeReachesBodiesInTheWorld", 0.05f, 0.2f, true, true},
    {"ZeroNeverSleeps", 0.0f, 0.01f, false, false},
};

class SleepThresholdTest : public BodyTest, public ::testing::WithParamInterface<SleepCase> {
  protected:
    void TearDown() override {
        // The threshold is a global physics setting, so it is put back to keep one case from
        // affecting later tests.
        Physics::SetSleepThreshold(0.005f);
        BodyTest::TearDown();
    }
};

TEST_P(SleepThresholdTest, DecidesWhetherASlowBodySleeps) {
    const SleepCase& c = GetParam();
    if (!c.setLate) Physics::SetSleepThreshold(c.threshold);
    Rigidbody* rb = FreeBall();
    rb->SetUseGravity(false);
    rb->SetVelocity({c.speed, 0, 0});
    // FreeBall has already run a step, so this change must reach a body that is in the world.
    if (c.setLate) Physics::SetSleepThreshold(c.threshold);
    // 150 steps are 3 s, comfortably past the two seconds a slow body needs before sleeping.
    Steps(150);
    EXPECT_EQ(rb->IsSleeping(), c.asleep);
}

INSTANTIATE_TEST_SUITE_P(Table, SleepThresholdTest, ::testing::ValuesIn(kSleepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A tall stack settles with its boxes pressed into each other when the solver gets few passes.
TEST_F(BodyTest, SolverIterationsReachTheSolver) {
    Physics::SetGravity({0, -9.81f, 0});
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40}, 0);
    // Both stacks go through the same routine at different places on the ground, so only the pass
    // count is meant to differ.
    auto topAfterSettling = [this](int iterations, float x) {
        Physics::SetSolverIterations(iterations);
        std::vector<GameObject*> crates;
        // Crates start exactly touching, with the top centre at 11.5; any lower height afterwards
        // shows how far the stack has sunk into itself.
        for (int i = 0; i < 12; ++i) crates.push_back(Box("Crate", {x, 0.5f + i * 1.0f, 0}, {1, 1, 1}, 1));
        Steps(60);
        const float y = crates.back()->GetTransform()->Position().y;
        // The first stack is removed before the second is built, so the runs do not share a
        // simulation load.
        for (GameObject* go : crates) Destroy(go);
        Tick();
        return y;
    };
    const float few = topAfterSettling(1, -10);
    const float many = topAfterSettling(40, 10);
    Physics::SetSolverIterations(6);
    EXPECT_GT(many - few, 0.05f) << "1 pass " << few << ", 40 passes " << many;
}

}  // namespace
}  // namespace physics_test
