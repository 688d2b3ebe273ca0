// A car body on four wheel colliders over a flat plane.
#include <cmath>

#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physics_test {
namespace {

// SetUp leaves the car settled on its wheels with its top speed still at zero, so each test begins
// from rest. The first two wheels are the front pair and the last two the rear pair, an order that
// Drive relies on.
class CarTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("Ground", {0, -0.5f, 0}, {400, 1, 400}, 0);
        car = Box("Car", {0, 1.0f, 0}, {1.8f, 0.5f, 4}, 1000);
        body = Body(car);
        const Vector3 places[4] = {
            {-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f}, {0.9f, -0.3f, -1.4f}};
        for (int i = 0; i < 4; ++i) {
            GameObject* w = GameObject::Create(i < 2 ? "Front" : "Rear");
            w->GetTransform()->SetParent(car->GetTransform(), false);
            w->GetTransform()->SetLocalPosition(places[i]);
            wheels[i] = w->AddComponent<WheelCollider>();
            wheels[i]->SetRadius(0.35f);
        }
        Steps(100);  // settle on the springs
    }
    // Signed: negative when rolling backwards, and sideways sliding does not count.
    float ForwardSpeed() const { return Vector3::Dot(body->Velocity(), car->GetTransform()->Forward()); }
    // Drives the rear wheels, steers the front ones and brakes all four. Each call sets all three
    // values, so whatever the previous call asked for is replaced.
    void Drive(float motor, float brake, float steer) {
        for (int i = 0; i < 4; ++i) {
            wheels[i]->SetMotorTorque(i >= 2 ? motor : 0);
            wheels[i]->SetBrakeTorque(brake);
            wheels[i]->SetSteerAngle(i < 2 ? steer : 0);
        }
    }

    GameObject* car = nullptr;
    Rigidbody* body = nullptr;
    WheelCollider* wheels[4] = {};
};

TEST_F(CarTest, RestsOnItsSprings) {
    for (WheelCollider* w : wheels) {
        EXPECT_TRUE(w->IsGrounded());
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        // A weight of 1000 · 9.81 = 9810 shared by four wheels is about 2450 each.
        EXPECT_NEAR(hit.force, 1000 * 9.81f / 4, 100.0f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
        EXPECT_NEAR(w->SprungMass(), 250.0f, 1e-3f);
        Vector3 p;
        Quaternion q;
        w->GetWorldPose(p, q);
        // A grounded wheel has its centre one radius above the ground, whose top is at y = 0.
        EXPECT_NEAR(p.y, 0.35f, 0.01f);
    }
    EXPECT_LT(body->Velocity().Magnitude(), 0.05f);
    // The chassis floats above the ground on the wheels.
    EXPECT_GT(car->GetTransform()->Position().y - 0.25f, 0.2f);
}

// The three phases run on one car, each starting from the state in which the one before left it.
TEST_F(CarTest, AcceleratesBrakesToAStopAndSteers) {
    Drive(600, 0, 0);
    Steps(150);
    const float cruising = ForwardSpeed();
    EXPECT_GT(cruising, 4.0f);
    EXPECT_NEAR(car->GetTransform()->Position().x, 0.0f, 0.05f);
    EXPECT_GT(wheels[2]->Rpm(), 0.0f);
    // Turns per minute times 2π / 60 times the radius is the rolling speed. Front wheels are not
    // driven, so they should match the ground: at speed 4 that is about 109 turns per minute.
    EXPECT_NEAR(wheels[0]->Rpm() * 2 * 3.14159f / 60 * 0.35f, cruising, 0.3f);

    Drive(0, 4000, 0);
    int stepsToStop = 0;
    // The step limit ends the loop if the car never stops; the check below then fails.
    while (ForwardSpeed() > 0.05f && stepsToStop < 400) {
        Tick();
        ++stepsToStop;
    }
    EXPECT_LT(stepsToStop, 200);
    Steps(50);
    // The full velocity, so sliding sideways or creeping backwards would show as well.
    EXPECT_LT(body->Velocity().Magnitude(), 0.05f);
    const Vector3 stopped = car->GetTransform()->Position();

    // Steering right (positive) from standstill turns the car's heading to the right.
    Drive(600, 0, 25);
    Steps(150);
    const Vector3 heading = car->GetTransform()->Forward();
    // A sideways part of 0.3 is a turn of about 17 degrees.
    EXPECT_GT(heading.x, 0.3f);
    EXPECT_GT(car->GetTransform()->Position().x, stopped.x + 1.0f);
    EXPECT_GT(ForwardSpeed(), 1.0f);
}

TEST_F(CarTest, WheelsLeaveTheGroundWhenLifted) {
    car->GetTransform()->SetPosition({0, 5, 0});
    Tick();
    for (WheelCollider* w : wheels) {
        EXPECT_FALSE(w->IsGrounded());
        WheelHit hit;
        EXPECT_FALSE(w->GetGroundHit(hit));
        Vector3 p;
        Quaternion q;
        w->GetWorldPose(p, q);
        // From the body's height of 5 down 0.3 to the wheel's mount, and another 0.3 to where the
        // unloaded wheel hangs.
        EXPECT_NEAR(p.y, 5 - 0.3f - 0.3f, 0.05f);
    }
}

TEST(WheelFrictionCurveTest, RisesToTheExtremumThenSettlesAtTheAsymptote) {
    // The curve peaks at 1.0 for slip 0.4 and levels off at 0.5 from slip 0.8, all scaled by 2.
    // Slip 0.6 lies halfway between, so 0.75 · 2 = 1.5; the sign of the slip is ignored, so -0.4
    // gives the full peak of 2.
    const WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(0.2f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(-0.4f), 2.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.6f), 1.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(5.0f), 1.0f);
}

}  // namespace
}  // namespace physics_test
