// Joints: hinge limits, angle sign, motor and spring, fixed joints, breaking, release order.
#include <cmath>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physics_test {
namespace {

// Hangs a one-metre bar in the air by a joint, runs the simulation for a number of steps and
// checks where the bar ends up and what the joint reports. Each test builds its bar with Bar and
// configures the joint before stepping; tests that need a push tick once first and then set the
// angular velocity. A joint given no connected body holds the bar to a fixed point in the world,
// so position and angle can be compared with constants. With the anchor at local (0, 0.5, 0), that
// point is the bar's top, (0, 5, 0).
class JointTest : public PhysicsTest {
  protected:
    // A 1 m tall bar of mass `mass` whose top is at (0, 5, 0).
    GameObject* Bar(float mass = 1) { return Box("Bar", {0, 4.5f, 0}, {0.2f, 1, 0.2f}, mass); }
    // The angle the bar has swung about x, from hanging straight down.
    static float SwingAboutX(GameObject* bar) {
        // A turn of +30 degrees about x takes down to (0, -0.87, -0.5), which gives -30 here. The
        // sign is therefore opposite to the turn's, and callers compare magnitudes.
        const Vector3 down = bar->GetTransform()->Rotation() * Vector3::Down();
        return std::atan2(down.z, -down.y) * 180.0f / 3.14159265f;
    }
};

TEST_F(JointTest, HingeStaysWithinItsLimits) {
    GameObject* bar = Bar();
    auto* hinge = bar->AddComponent<HingeJoint>();
    hinge->SetAnchor({0, 0.5f, 0});
    hinge->SetAxis({1, 0, 0});
    hinge->SetUseLimits(true);
    hinge->SetLimits(JointLimits{-30, 30});
    Tick();
    Body(bar)->SetAngularVelocity({12, 0, 0});
    float widest = 0;
    for (int i = 0; i < 150; ++i) {
        Tick();
        widest = std::max(widest, std::fabs(hinge->Angle()));
        // The solver may overshoot the 30 degree limit a little, so 3 degrees of slack are allowed
        // on every step.
        EXPECT_LT(std::fabs(SwingAboutX(bar)), 33.0f) << "step " << i;
        // The anchor stays where it was.
        EXPECT_LT(Vector3::Distance(bar->GetTransform()->TransformPoint({0, 0.5f, 0}), {0, 5, 0}), 0.02f);
    }
    // Without this the test would also pass for a bar that hardly moved and never met a limit.
    EXPECT_GT(widest, 27.0f);
    EXPECT_NEAR(std::fabs(hinge->Angle()), std::fabs(SwingAboutX(bar)), 0.5f);
}

TEST_F(JointTest, HingeAngleAndMotorFollowTheAxisSign) {
    Physics::SetGravity(Vector3::Zero());
    GameObject* bar = Bar();
    auto* hinge = bar->AddComponent<HingeJoint>();
    hinge->SetAnchor({0, 0.5f, 0});
    hinge->SetAxis({1, 0, 0});
    hinge->SetUseMotor(true);
    hinge->SetMotor(JointMotor{90, 1000});
    Steps(26);
    // After half a second at 90 degrees per second (less the first step's spin-up).
    EXPECT_NEAR(hinge->Angle(), 45.0f, 3.0f);
    EXPECT_NEAR(hinge->Velocity(), 90.0f, 2.0f);
    // Comparing whole rotations checks the sign too: 45 reported for a turn of -45 would be 90
    // degrees off.
    const Quaternion expected = Quaternion::AngleAxis(hinge->Angle(), Vector3::Right());
    EXPECT_LT(Quaternion::Angle(bar->GetTransform()->Rotation(), expected), 1.0f);
}

TEST_F(JointTest, HingeSpringPullsTowardsItsTarget) {
    Physics::SetGravity(Vector3::Zero());
    GameObject* bar = Bar();
    // With gravity and drag gone, the spring's own damping is what brings the bar to rest. The
    // negative target also checks the spring's direction.
    Body(bar)->SetAngularDrag(0);
    auto* hinge = bar->AddComponent<HingeJoint>();
    hinge->SetAxis({0, 1, 0});
    hinge->SetUseSpring(true);
    hinge->SetSpring(JointSpring{0.5f, 0.05f, -40});
    Steps(400);
    EXPECT_NEAR(hinge->Angle(), -40.0f, 2.0f);
}

TEST_F(JointTest, HingeJoinsTwoBodies) {
    GameObject* hull = Box("Hull", {0, 5.5f, 0}, {1, 1, 1}, 5);
    // A kinematic hull is not dragged by the door's weight, so the anchor's goal is known exactly:
    // the hull's underside, first at (0, 5, 0) and at (3, 5, 0) after the move.
    Body(hull)->SetIsKinematic(true);
    GameObject* door = Bar();
    auto* hinge = door->AddComponent<HingeJoint>();
    hinge->SetConnectedBody(Body(hull));
    hinge->SetAnchor({0, 0.5f, 0});
    Steps(20);
    hull->GetTransform()->SetPosition({3, 5.5f, 0});
    Steps(60);
    EXPECT_LT(Vector3::Distance(door->GetTransform()->TransformPoint({0, 0.5f, 0}), {3, 5, 0}), 0.1f);
    EXPECT_EQ(hinge->ConnectedBody(), Body(hull));
}

TEST_F(JointTest, FixedJointHoldsAgainstGravity) {
    GameObject* bar = Bar();
    bar->AddComponent<FixedJoint>();
    Steps(50);
    EXPECT_NEAR(bar->GetTransform()->Position().y, 4.5f, 0.01f);
    // The joint must carry the whole weight, 1 kg at 9.81 m/s², and reports it as an upward force.
    EXPECT_NEAR(bar->GetComponent<Joint>()->CurrentForce().y, 9.81f, 0.5f);
}

struct BreakCase {
    const char* name;
    float breakForce, breakTorque;
    bool breaks;
};

class JointBreakTest : public JointTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(JointBreakTest, OverloadedJointBreaksTellsItsObjectAndGoes) {
    // Held at its side, so that the 98 N weight also pulls with a torque of 49 N·m.
    GameObject* bar = Bar(10);
    auto* joint = bar->AddComponent<FixedJoint>();
    joint->SetAnchor({0.5f, 0, 0});
    joint->SetBreakForce(GetParam().breakForce);
    joint->SetBreakTorque(GetParam().breakTorque);
    auto* rec = bar->AddComponent<Recorder>();
    // A broken joint is destroyed, so the raw pointer must not be used after the steps; the Ref
    // can still be asked whether it lives.
    Ref<Joint> ref(joint);
    Steps(30);
    if (GetParam().breaks) {
        ASSERT_EQ(rec->Count("JointBreak"), 1);
        // The entry carries the breaking force in impulse.x. It must exceed a finite limit such as
        // 50, but nothing exceeds infinity, so the torque case only asks for a positive force.
        EXPECT_GT(rec->First("JointBreak")->impulse.x,
                  GetParam().breakForce < 1e9f ? GetParam().breakForce : 0.0f);
        EXPECT_FALSE(ref);
        EXPECT_LT(bar->GetTransform()->Position().y, 4.0f);
    } else {
        EXPECT_EQ(rec->Count("JointBreak"), 0);
        EXPECT_TRUE(ref);
        EXPECT_NEAR(bar->GetTransform()->Position().y, 4.5f, 0.01f);
    }
}

constexpr float kInf = std::numeric_limits<float>::infinity();
// The load of 98 N and 49 N·m stays under 500 N but exceeds both 50 N and 1 N·m; an infinite limit
// never breaks.
INSTANTIATE_TEST_SUITE_P(Limits, JointBreakTest,
                         ::testing::Values(BreakCase{"Unbreakable", kInf, kInf, false},
                                           BreakCase{"StrongEnough", 500, kInf, false},
                                           BreakCase{"ForceTooSmall", 50, kInf, true},
                                           BreakCase{"TorqueTooSmall", kInf, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JointTest, DestroyingEitherBodyReleasesTheJointFirst) {
    GameObject* anchor = Box("Anchor", {0, 5.5f, 0}, {1, 1, 1}, 1);
    Body(anchor)->SetIsKinematic(true);
    GameObject* bar = Bar();
    auto* hinge = bar->AddComponent<HingeJoint>();
    hinge->SetConnectedBody(Body(anchor));
    hinge->SetAnchor({0, 0.5f, 0});
    Steps(5);
    Destroy(anchor);
    Steps(20);
    // The connected body is gone: the joint holds nothing and the bar falls.
    EXPECT_LT(bar->GetTransform()->Position().y, 4.0f);
    // The hinge component outlives the body it was connected to, and does not fall back to holding
    // the bar to the world.
    EXPECT_EQ(hinge->ConnectedBody(), nullptr);
    // Now the joint's own object goes, with its connection already released; the steps after it
    // only have to run through.
    Destroy(bar);
    Steps(2);
}

TEST_F(JointTest, DeactivatedBodyDropsItsJointAndGetsItBackWhenActive) {
    GameObject* bar = Bar();
    bar->AddComponent<FixedJoint>();
    Steps(5);
    bar->SetActive(false);
    Steps(5);
    bar->SetActive(true);
    Steps(30);
    // Thirty free steps would drop the bar by about 1.8 m, so staying in place shows that the
    // joint holds again without being set up anew.
    EXPECT_NEAR(bar->GetTransform()->Position().y, 4.5f, 0.02f);
}

TEST_F(JointTest, CharacterJointKeepsTheSwingInsideTheCone) {
    GameObject* bar = Bar();
    auto* joint = bar->AddComponent<CharacterJoint>();
    joint->SetAnchor({0, 0.5f, 0});
    joint->SetAxis({0, -1, 0});
    joint->SetSwingAxis({1, 0, 0});
    joint->SetSwing1Limit(SoftJointLimit{20});
    joint->SetSwing2Limit(SoftJointLimit{20});
    Tick();
    // Turning about x and z together drives the bar diagonally, so both swing limits are tested at
    // once. The 24 degrees below leave 4 for overshoot.
    Body(bar)->SetAngularVelocity({10, 0, 6});
    for (int i = 0; i < 100; ++i) {
        Tick();
        const Vector3 down = bar->GetTransform()->Rotation() * Vector3::Down();
        EXPECT_LT(Vector3::Angle(down, Vector3::Down()), 24.0f) << "step " << i;
    }
}

TEST_F(JointTest, ConfigurableJointLocksWhatItIsToldTo) {
    GameObject* bar = Bar();
    auto* joint = bar->AddComponent<ConfigurableJoint>();
    joint->SetAnchor({0, 0.5f, 0});
    joint->SetLinearMotion(ConfigurableJointMotion::Locked, ConfigurableJointMotion::Locked,
                           ConfigurableJointMotion::Locked);
    joint->SetAngularMotion(ConfigurableJointMotion::Free, ConfigurableJointMotion::Locked,
                            ConfigurableJointMotion::Locked);
    Tick();
    // The push asks for both turns equally; the locked z part has to be taken up by the joint
    // while the x part swings the bar.
    Body(bar)->SetAngularVelocity({5, 0, 5});
    Steps(30);
    const Vector3 down = bar->GetTransform()->Rotation() * Vector3::Down();
    // Only the turn about x (the joint's axis) is free: the bar swings in the y-z plane.
    EXPECT_NEAR(down.x, 0.0f, 0.02f);
    EXPECT_GT(std::fabs(down.z), 0.1f);
    EXPECT_LT(Vector3::Distance(bar->GetTransform()->TransformPoint({0, 0.5f, 0}), {0, 5, 0}), 0.02f);
}

}  // namespace
}  // namespace physics_test
