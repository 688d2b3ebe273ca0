// The flight camera: pitched along the smoothed flight direction while it sits behind the character
// after activation and Reset, the turn to the direction of travel, and the pull-back at speed.
#include <cmath>

#include "engine/input/InputModule.h"
#include "engine/input/VirtualInput.h"
#include "game/camera/modes/FlyCameraMode.h"
#include "game/camera/utils/Math.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDt = 0.02f;

class FlyModeTest : public CameraTest {
  protected:
    void SetUp() override {
        CameraTest::SetUp();
        engine::InputModule::Install(Rt());
        BuildRoot();
        start = Mode("Start", CameraKind::ThirdPerson, {0, 2, -4});
        GameObject* go = Child("Fly");
        config = go->AddComponent<FlyConfig>();
        fly = go->AddComponent<FlyCameraMode>();
        target->GetTransform()->SetPosition({0, 10, 0});
        StartManager(start);
        Tick(kDt);
    }
    void TearDown() override {
        if (engine::VirtualInput::AxisExists("Horizontal_R"))
            engine::VirtualInput::SetAxis("Horizontal_R", 0);
        CameraTest::TearDown();
    }
    // Frames in which the character flies with `velocity`, facing `facing` (degrees of yaw).
    void Fly(int frames, const Vector3& velocity, float facing = 0) {
        target->GetTransform()->SetRotation(Quaternion::Euler(0, facing, 0));
        for (int i = 0; i < frames; ++i) {
            target->GetTransform()->SetPosition(target->GetTransform()->Position() + velocity * kDt);
            Tick(kDt);
        }
    }
    Vector3 CamForward() const { return camera->GetTransform()->Forward(); }
    float Heading() const { return std::atan2(CamForward().x, CamForward().z); }
    // Degrees, positive looking down.
    float Pitch() const {
        const Vector3 f = CamForward();
        return -std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z)) * 180 / kPi;
    }

    PoseMode* start = nullptr;
    FlyConfig* config = nullptr;
    FlyCameraMode* fly = nullptr;
};

TEST_F(FlyModeTest, ClimbingAtThirtyDegreesTheCameraSitsBehindPitchedAlongTheFlight) {
    const Vector3 climb = Vector3{0, std::sin(30 * kPi / 180), std::cos(30 * kPi / 180)} * 8;
    // Facing east, flying east and up.
    const Vector3 east{climb.z, climb.y, 0};
    Fly(5, east, 90);
    manager->SetMode(fly, false);
    Fly(30, east, 90);
    ASSERT_LT(fly->activateTimeout, 1);
    ASSERT_GT(fly->activateTimeout, 0);
    // The blend from the start camera is not part of the mode's pose: read what the mode asked for.
    EXPECT_NEAR(fly->rotX, kPi / 2, 1e-3f);
    EXPECT_NEAR(fly->rotY, 30 * kPi / 180 - 2 * kPi, 1e-3f) << "-(330 degrees): the Euler x of a climb";
    Vector3 wanted;
    DunorGame::CameraSystem::Math::ToCartesian(fly->rotX, fly->rotY, wanted);
    EXPECT_GT(Vector3::Dot(wanted, east.Normalized()), 0.9999f);
    // Once the blend is over, the camera itself looks along the climb.
    Fly(40, east, 90);
    EXPECT_FALSE(manager->InTransition());
    EXPECT_NEAR(Pitch(), -30, 0.5f);
    EXPECT_NEAR(Heading(), kPi / 2, 0.01f);
}

TEST_F(FlyModeTest, HoveringGivesTheLevelPitchAndTheCharactersHeading) {
    manager->SetMode(fly, false);
    Fly(40, {}, -90);
    EXPECT_NEAR(fly->rotX, -kPi / 2, 1e-4f);
    EXPECT_NEAR(fly->rotY, 0, 1e-4f);
    EXPECT_EQ(fly->TravelPitch(), 0);
}

TEST_F(FlyModeTest, AfterTheFirstSecondTheCameraTurnsToTheTravelWithAnAcceleratingTurn) {
    manager->SetMode(fly, false);
    // Facing north while flying east at 36 km/h.
    const Vector3 east{10, 0, 0};
    Fly(60, east, 0);
    EXPECT_NEAR(Heading(), 0, 0.05f) << "still behind the character";
    float lastSpeed = fly->autoRotSpeed;
    bool turned = false;
    for (int i = 0; i < 200; ++i) {
        Fly(1, east, 0);
        if (fly->autoRotSpeed > lastSpeed) {
            turned = true;
            EXPECT_LE(fly->autoRotSpeed, lastSpeed * 1.1f + 1e-3f) << "frame " << i;
        }
        EXPECT_LE(fly->autoRotSpeed, 180.0f);
        lastSpeed = fly->autoRotSpeed;
    }
    EXPECT_TRUE(turned);
    EXPECT_TRUE(fly->autoCameraVelocityTurn);
    EXPECT_NEAR(Heading(), kPi / 2, 0.02f);

    // The right stick stops the turn and starts its speed over.
    engine::VirtualInput::RegisterAxis("Horizontal_R");
    engine::VirtualInput::SetAxis("Horizontal_R", 0.02f);
    Fly(1, east, 0);
    EXPECT_EQ(fly->autoRotSpeed, 5);
    engine::VirtualInput::SetAxis("Horizontal_R", 0);
    Fly(1, east, 0);
    EXPECT_FALSE(fly->autoCameraVelocityTurn);

    // Reset puts the camera behind the character again.
    fly->Reset();
    Fly(2, east, 0);
    EXPECT_NEAR(fly->rotX, 0, 1e-4f);
    EXPECT_NEAR(Heading(), 0, 1e-3f);
}

TEST_F(FlyModeTest, AtOneHundredAndTwentyKmhTheCameraStandsAtTwiceItsDistance) {
    manager->SetMode(fly, false);
    const Vector3 fast{0, 0, 33.4f};
    Fly(150, fast, 0);
    EXPECT_NEAR(fly->rollbackDistance, 2, 1e-3f);
    const float distance = Vector3::Distance(camera->GetTransform()->Position(), fly->CameraTargetPoint());
    EXPECT_NEAR(distance, 4, 0.05f);
}

}  // namespace
}  // namespace camera_test
