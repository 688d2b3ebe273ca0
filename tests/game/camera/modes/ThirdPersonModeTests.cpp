// The on-foot camera: the trailing look-at point and its dead zone, the pitch limits and the placement
// behind the target after activation and Reset.
#include <cmath>

#include "engine/core/Time.h"
#include "game/camera/modes/ThirdPersonCameraMode.h"
#include "game/input/manager/GameInput.h"
#include "game/input/manager/InputManager.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

using DunorGame::InputSystem::GameInput;
using DunorGame::InputSystem::InputArray;
using DunorGame::InputSystem::InputManager;
using DunorGame::InputSystem::InputPreset;
using DunorGame::InputSystem::InputType;
using engine::Vector2;

constexpr float kPi = 3.14159265f;

// Writes the values the test chooses into the slots every frame, as a real source would.
class ScriptedInput : public GameInput {
  public:
    Vector2 rotate;
    Vector2 move;
    bool reset = false;
    InputPreset PresetType() const override { return InputPreset::ThirdPerson; }
    void UpdateInput(InputArray& inputs) override {
        SetInput(inputs, InputType::Rotate, rotate);
        SetInput(inputs, InputType::Move, move);
        SetInput(inputs, InputType::Reset, reset);
    }
};

class ThirdPersonTest : public CameraTest {
  protected:
    void SetUp() override {
        CameraTest::SetUp();
        BuildRoot();
        GameObject* inputObject = Child("CameraInput");
        input = inputObject->AddComponent<ScriptedInput>();
        inputObject->AddComponent<InputManager>();
        GameObject* go = Child("ThirdPersonCamera");
        config = go->AddComponent<ThirdPersonConfig>();
        mode = go->AddComponent<ThirdPersonCameraMode>();
        target->GetTransform()->SetPosition({0, 0, 0});
    }
    void TearDown() override {
        ThirdPersonCameraMode::AutoAimSource = nullptr;
        CameraTest::TearDown();
    }
    void Start() { StartManager(mode); }
    // Pitch in degrees, positive looking down.
    float Pitch() const {
        const Vector3 f = camera->GetTransform()->Forward();
        return -std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z)) * 180 / kPi;
    }
    float Heading() const {
        const Vector3 f = camera->GetTransform()->Forward();
        return std::atan2(f.x, f.z);
    }
    ScriptedInput* input = nullptr;
    ThirdPersonConfig* config = nullptr;
    ThirdPersonCameraMode* mode = nullptr;
};

TEST_F(ThirdPersonTest, WithoutSpringOrDeadZoneTheLookAtPointIsTheFilterOutput) {
    Start();
    Ticks(5);
    target->GetTransform()->SetPosition({3, 0, 4});
    for (int i = 0; i < 6; ++i) {
        Tick();
        EXPECT_EQ(mode->targetPos, mode->targetFilter.GetValue()) << "frame " << i;
    }
    // Ten equal-weight samples: the point trails the jump, then arrives.
    Ticks(20);
    EXPECT_NEAR((mode->targetPos - Vector3{3, 0, 4}).Magnitude(), 0, 1e-4f);
}

struct DeadZoneCase {
    float ahead;        // how far the character stands in front of the look-at point, along the view
    float expectedGap;  // the distance left between them once the point has (or has not) followed
};

class DeadZone : public ThirdPersonTest, public ::testing::WithParamInterface<DeadZoneCase> {};

TEST_P(DeadZone, TheCharacterMovesFreelyInsideTheEllipseBeforeThePointFollows) {
    Start();  // activation reloads the configuration, so the test's values come after it
    config->SetVector2("Default", "DeadZone", {1, 2});
    Ticks(60);  // settled behind the target, looking along +z
    ASSERT_NEAR(Heading(), 0, 1e-3f);
    const Vector3 start = mode->targetPos;
    target->GetTransform()->SetPosition(start + Vector3::Forward() * GetParam().ahead);
    // Refill the filter with the new position so that only the dead zone decides.
    mode->targetFilter.Reset(target->GetTransform()->Position());
    Ticks(3);
    const float gap = (target->GetTransform()->Position() - mode->targetPos).Magnitude();
    EXPECT_NEAR(gap, GetParam().expectedGap, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeadZone,
                         ::testing::Values(DeadZoneCase{1.5f, 1.5f}, DeadZoneCase{2.5f, 2.0f},
                                           DeadZoneCase{0.5f, 0.5f}, DeadZoneCase{6.0f, 2.0f}));

TEST_F(ThirdPersonTest, SidewaysTheDeadZoneIsItsHalfWidth) {
    Start();  // activation reloads the configuration, so the test's values come after it
    config->SetVector2("Default", "DeadZone", {1, 2});
    Ticks(60);
    const Vector3 start = mode->targetPos;
    target->GetTransform()->SetPosition(start + Vector3::Right() * 1.5f);
    mode->targetFilter.Reset(target->GetTransform()->Position());
    Ticks(3);
    EXPECT_NEAR((target->GetTransform()->Position() - mode->targetPos).Magnitude(), 1.0f, 1e-3f);
}

struct PitchCase {
    const char* configMode;
    float input;  // rotation input per frame, y
    float limit;  // degrees
};

class PitchLimits : public ThirdPersonTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PitchLimits, PitchInputStopsAtTheConfiguredLimit) {
    mode->DefaultConfiguration = GetParam().configMode;
    Start();
    Ticks(60);  // past the behind-the-target second
    input->rotate = {0, GetParam().input};
    Ticks(30);
    EXPECT_NEAR(Pitch(), GetParam().limit, 0.01f);
    EXPECT_TRUE(std::isfinite(camera->GetTransform()->Position().x));
}

// Positive rotation input raises rotY, which looks up (negative pitch).
INSTANTIATE_TEST_SUITE_P(Cases, PitchLimits,
                         ::testing::Values(PitchCase{"Default", -0.2f, 80}, PitchCase{"Default", 0.2f, -80},
                                           PitchCase{"SuperFlyNearWalls", -0.2f, 50},
                                           PitchCase{"Transformer", 0.2f, -50}, PitchCase{"Aim", -0.2f, 80}));

struct DriftCase {
    float speed;          // of the target, units per second
    float autoYRotation;  // the drift rate
    bool drifts;
};

class PitchDrift : public ThirdPersonTest, public ::testing::WithParamInterface<DriftCase> {};

TEST_P(PitchDrift, OnlyAMovingTargetDriftsThePitchAndOnlyWhenTheRateIsSet) {
    Start();
    config->SetFloat("Default", "AutoYRotation", GetParam().autoYRotation);
    mode->AutoReset = false;  // the swing-back would level the pitch as well
    Ticks(60);
    input->rotate = {0, -30.0f * kPi / 180 / 5};  // one frame to a 30 degree pitch
    Tick();
    input->rotate = {};
    ASSERT_NEAR(Pitch(), 30, 0.01f);
    for (int i = 0; i < 100; ++i) {
        target->GetTransform()->SetPosition(target->GetTransform()->Position() +
                                            Vector3::Forward() * (GetParam().speed * 0.02f));
        Tick();
    }
    if (GetParam().drifts) {
        EXPECT_LT(Pitch(), 5);  // towards the default pitch of 0
    } else {
        EXPECT_NEAR(Pitch(), 30, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PitchDrift,
                         ::testing::Values(DriftCase{0, 1, false}, DriftCase{4, 0, false},
                                           DriftCase{4, 1, true}));

TEST_F(ThirdPersonTest, TheCameraSitsBehindTheTargetForASecondAfterActivation) {
    target->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));  // facing +x
    Start();
    config->SetFloat("Default", "DefaultYRotation", 20);
    input->rotate = {0.02f, 0.01f};  // the player tries to turn it away at once
    for (int i = 0; i < 40; ++i) {
        Tick();
        EXPECT_NEAR(Heading(), kPi / 2, 1e-3f) << "frame " << i;
        // The default pitch itself blends in with the configuration's first quarter second.
        if (i >= 15) {
            EXPECT_NEAR(Pitch(), 20, 1e-2f) << "frame " << i;
        }
    }
    Ticks(15);  // past one second the input turns it
    EXPECT_GT(std::fabs(Heading() - kPi / 2), 0.5f);
}

TEST_F(ThirdPersonTest, TheResetInputPutsItBackBehindTheTargetForATenthOfASecond) {
    Start();
    Ticks(60);
    input->rotate = {0.05f, 0};
    Ticks(5);
    input->rotate = {};
    ASSERT_GT(std::fabs(Heading()), 0.5f);
    mode->AutoReset = false;  // only the reset may turn it back
    input->reset = true;
    Tick();
    EXPECT_NEAR(Heading(), 0, 1e-3f);
    input->reset = false;
    input->rotate = {0.05f, 0};
    Ticks(3);  // 0.06 s: still held behind
    EXPECT_NEAR(Heading(), 0, 1e-3f);
    Ticks(5);
    EXPECT_GT(std::fabs(Heading()), 0.5f);
}

TEST_F(ThirdPersonTest, AfterRotationStopsTheCameraSwingsBackBehindTheTarget) {
    Start();
    Ticks(60);
    input->rotate = {0.05f, 0};
    Ticks(5);
    input->rotate = {};
    ASSERT_GT(std::fabs(Heading()), 0.5f);
    Ticks(40);  // inside the quiet time nothing moves it back
    const float held = Heading();
    Ticks(5);
    EXPECT_NEAR(Heading(), held, 0.05f);
    Ticks(200);
    EXPECT_LT(std::fabs(Heading()), 0.1f);
    EXPECT_FALSE(mode->hasRotated);
    // Settled two units behind the look-at point, on the line of view.
    const Vector3 toCamera = camera->GetTransform()->Position() - mode->CameraTargetPoint();
    EXPECT_NEAR(toCamera.Magnitude(), 2.0f, 0.05f);
    EXPECT_NEAR(Vector3::Dot(toCamera.Normalized(), camera->GetTransform()->Forward()), -1, 1e-3f);
}

TEST_F(ThirdPersonTest, DisabledInputFreezesTheCameraCompletely) {
    Start();
    Ticks(60);
    const Vector3 pos = camera->GetTransform()->Position();
    const Quaternion rot = camera->GetTransform()->Rotation();
    mode->disableInput = true;
    target->GetTransform()->SetPosition({5, 0, 5});
    input->rotate = {0.3f, 0.3f};
    Ticks(20);
    EXPECT_EQ(camera->GetTransform()->Position(), pos);
    EXPECT_EQ(camera->GetTransform()->Rotation(), rot);
}

// Aim held with the slot set by hand between frames, as the player's aiming would.
TEST_F(ThirdPersonTest, AutoAimTurnsTowardsAnActiveTargetOnlyForItsDuration) {
    GameObject* aimTarget = GameObject::Create("AimTarget");
    aimTarget->GetTransform()->SetPosition({10, 1.6f, 0});
    Start();
    Ticks(60);
    InputManager* im = InputManager::Instance();
    const auto aimedFrame = [&] {
        im->SetInput(InputType::Aim, true);
        const Vector3 before = camera->GetTransform()->Forward();
        mode->PostUpdate();
        return (camera->GetTransform()->Forward() - before).Magnitude();
    };
    EXPECT_LT(aimedFrame(), 1e-4f);  // no targeting service at all
    bool useAutoAim = true;
    ThirdPersonCameraMode::AutoAimSource = [&] {
        return DunorGame::CameraSystem::AutoAimState{useAutoAim, aimTarget->GetTransform()};
    };
    aimTarget->SetActive(false);
    EXPECT_LT(aimedFrame(), 1e-4f);
    aimTarget->SetActive(true);
    useAutoAim = false;
    EXPECT_LT(aimedFrame(), 1e-4f);
    useAutoAim = true;
    // 0.2 s of 0.02 s frames turn (one more when the sum of the steps falls just short); then the
    // turn is done while Aim stays held.
    int turning = 0;
    for (int i = 0; i < 12 && !mode->currentAutoAimPerformed; ++i) turning += aimedFrame() > 1e-4f ? 1 : 0;
    EXPECT_TRUE(mode->currentAutoAimPerformed);
    EXPECT_GE(turning, 10);
    EXPECT_LE(turning, 11);
    EXPECT_GT(camera->GetTransform()->Forward().x, 0.5f);
    EXPECT_LT(aimedFrame(), 1e-4f);
}

}  // namespace
}  // namespace camera_test
