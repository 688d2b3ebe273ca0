// The controller's ground contact and flight through the air: the ground stick, jumps and their
// repeat delay, air control, the fall clamp, the glide with its camera and the landing callback.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/Physics.h"
#include "game/camera/manager/CameraManager.h"
#include "game/camera/modes/EmptyCameraMode.h"
#include "tests/game/characters/MotionFixture.h"

namespace motion_test {
namespace {

using In = AnimationController::Input;

// Drops, launches and glides a player whose own step is switched off, so that the controller sees
// just the input records made here. Each Move runs a physics step and then the controller, and the
// tests read the controller's velocity, the body's position and what the callbacks have collected.
// Start has to come first, as it spawns the player and hooks up the callbacks; Settle then waits
// until a jump would be accepted. Until asks its condition before each step, so the conditions
// also serve to record peaks, camera changes and glides along the way.
In Stick(const Vector3& camMove, bool jump = false) {
    In in;
    in.camMove = camMove;
    in.inputMove = Vector3(camMove.x, camMove.z, 0);
    in.lookPos = Vector3(0, 1, 1000);
    in.jump = jump;
    return in;
}

class AirTest : public MotionTest {
  protected:
    // Resets the jump count but not the landings, so a test that counts landings over several
    // players clears them itself.
    void Start(const Vector3& at) {
        Spawn(at, false);
        controller->OnFallImpactCallback = [this](float v) { landings.push_back(v); };
        jumps = 0;
        controller->JumpEvent.Add([this] { ++jumps; });
    }
    // Until the body stands and the animator is back in its grounded state.
    void Settle() {
        // A body can touch the floor while the animator is still leaving its airborne state, and a
        // jump needs the grounded one, so both are waited for.
        Until(Stick(Vector3::Zero()), [this] {
            return Position().y < 0.05f && controller->AnimOnGround &&
                   animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded") &&
                   !animator->IsInTransition(0);
        });
        // These 0.4 s outlast the 0.25 s repeat delay, so the next jump is taken on its first
        // step.
        Move(Stick(Vector3::Zero()), 20);
    }
    std::vector<float> landings;
    int jumps = 0;
};

TEST_F(AirTest, AJumpLeavesAtTheJumpSpeedWithTheStickTimesTheAirSpeed) {
    Start(Vector3::Zero());
    Settle();
    // Settling may report a landing of its own, which must not count as the jump's.
    landings.clear();
    Move(Stick({0, 0, 1}, true));
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(controller->CurAnimState(), AnimState::Jump);
    EXPECT_FALSE(controller->AnimOnGround);
    const Vector3 v = controller->WorkingVelocity();
    EXPECT_FLOAT_EQ(v.y, controller->jumpPower);
    EXPECT_NEAR(v.z, 0.8f * 6, 1e-4f) << "not sprinting: the stick at 0.8";
    // Rising under gravity: the apex is about v^2 / 2g above the floor.
    float top = 0;
    // The ground flag is already false here; otherwise the wait would end before its first step.
    Until(Stick(Vector3::Zero()), [&] {
        top = std::max(top, Position().y);
        return controller->AnimOnGround;
    });
    const float jump = controller->jumpPower;
    EXPECT_NEAR(top, jump * jump / (2 * 9.81f), 0.3f);
    ASSERT_EQ(landings.size(), 1u) << "one landing callback per landing";
    // The floor is level, so gravity gives back on the way down the speed it took on the way up.
    EXPECT_NEAR(landings[0], jump, 1.0f) << "lands about as fast as it left";
    EXPECT_EQ(controller->CurAnimState(), AnimState::Move);
}

TEST_F(AirTest, AJumpRightAfterLandingWaitsForTheDelayAndTheGroundedState) {
    Start({0, 1.5f, 0});
    Settle();
    Move(Stick(Vector3::Zero(), true));
    ASSERT_EQ(jumps, 1);
    Until(Stick(Vector3::Zero()), [&] { return controller->AnimOnGround; });
    Move(Stick(Vector3::Zero(), true));
    EXPECT_EQ(jumps, 1) << "within 0.25 s of the landing";
    EXPECT_NE(controller->CurAnimState(), AnimState::Jump);
    // The delay runs from the landing and one refused step has already passed, so the bound below
    // is 0.2 s rather than 0.25. Running into the limit of 300 steps would satisfy that bound too,
    // which is why the jump count is checked first.
    const int waited = Until(
        Stick(Vector3::Zero(), true), [&] { return jumps == 2; }, 300);
    EXPECT_EQ(jumps, 2);
    EXPECT_GE(waited * kStep, 0.2) << "the second jump came only after the delay";
}

TEST_F(AirTest, AirControlPullsTheHorizontalVelocityTowardTheStick) {
    Start({0, 30, 0});
    Move(Stick(Vector3::Zero()), 3);
    ASSERT_FALSE(controller->AnimOnGround);
    const float before = body->Velocity().x;
    Move(Stick({1, 0, 0}));
    // One step of lerp toward 0.8 x 6 with the factor 0.02 x 2, plus a tenth of the body's forward.
    const Vector3 forward = body->Rotation() * Vector3::Forward();
    // From no sideways speed the lerp alone gives 4.8 * 0.04 = 0.192 m/s in this step.
    const float expected = before + (0.8f * 6 - before) * 0.04f + 0.1f * forward.x;
    EXPECT_NEAR(controller->WorkingVelocity().x, expected, 1e-3f);
}

TEST_F(AirTest, TheFallSpeedIsClampedAndALandingIsReportedOnceWithItsSpeed) {
    // A free fall of 3 m ends at about 7.7 m/s, far below the clamp of 110. From 30 m it would
    // reach about 24 m/s, so landing at 8 shows the clamp at work.
    const struct {
        float height, maxFall, landing;
    } cases[] = {{3, 110, std::sqrt(2 * 9.81f * 3)}, {30, 8, 8}};
    for (const auto& c : cases) {
        Start({0, c.height, 0});
        controller->MaxFallSpeed = c.maxFall;
        controller->MinHeightForGlide = 1000;  // no glide here
        float fastest = 0;
        Until(Stick(Vector3::Zero()), [&] {
            // Falling is negative y, so the smallest value is the fastest fall.
            fastest = std::min(fastest, controller->WorkingVelocity().y);
            // The height is asked for as well, so that a ground flag read high up cannot end the
            // fall early.
            return controller->AnimOnGround && Position().y < 0.5f;
        });
        EXPECT_GE(fastest, -c.maxFall - 1e-4f) << c.height;
        ASSERT_EQ(landings.size(), 1u) << c.height;
        EXPECT_NEAR(landings[0], c.landing, 0.6f) << c.height;
        Move(Stick(Vector3::Zero()), 30);
        EXPECT_EQ(landings.size(), 1u) << "standing raises no more landings";
        // Both cases share one world, so the old player is removed and a step is run before the
        // next one spawns.
        engine::Destroy(player->GetGameObject());
        landings.clear();
        Tick();
    }
}

TEST_F(AirTest, AFallOverOpenGroundGlidesAndSwitchesTheCameraOnce) {
    auto* cm = DunorGame::CameraSystem::CameraManager::Instance();
    ASSERT_NE(cm, nullptr);
    auto* start =
        engine::GameObject::Create("Start")->AddComponent<DunorGame::CameraSystem::EmptyCameraMode>();
    auto* fly = engine::GameObject::Create("Fly")->AddComponent<DunorGame::CameraSystem::EmptyCameraMode>();
    cm->ActivateModeOnStart = start;
    cm->CameraModeOnFly = fly;
    // Set before the player spawns, so that the count of switches begins from this mode.
    cm->SetMode(start, false);
    Start({0, 40, 0});
    int switches = 0;
    bool glided = false;
    DunorGame::CameraSystem::CameraMode* seen = cm->GetCameraMode();
    Until(Stick({0, 0, 1}), [&] {
        // Compared ahead of the landing condition, so a switch back made in the landing step is
        // still counted. A camera flickering between the modes would push the count above two.
        if (cm->GetCameraMode() != seen) {
            ++switches;
            seen = cm->GetCameraMode();
        }
        glided = glided || controller->IsGliding();
        if (controller->IsGliding()) {
            EXPECT_EQ(cm->GetCameraMode(), fly);
        }
        return controller->AnimOnGround && Position().y < 0.5f;
    });
    EXPECT_TRUE(glided);
    EXPECT_EQ(switches, 2) << "into the glide once, and back on landing";
    EXPECT_FALSE(controller->IsGliding());
    EXPECT_EQ(cm->GetCameraMode(), start);
}

TEST_F(AirTest, AFallFromALowLedgeNeverGlides) {
    Start({0, 4.5f, 0});
    // 1 m/s is reached after about 0.05 m of fall, with nearly the whole 4.5 m still to go.
    controller->fallToGlideSpeed = 1;  // fast enough at once; the free height is what is missing
    bool glided = false;
    Until(Stick(Vector3::Zero()), [&] {
        glided = glided || controller->IsGliding();
        return controller->AnimOnGround;
    });
    EXPECT_FALSE(glided);
}

TEST_F(AirTest, TheGroundStickClosesADropUnlessAWallIsAhead) {
    // 0.28 m of nothing under a standing body: closed at 1 m/s or faster down to the last 0.2 m.
    const struct {
        bool wall;
        // Closing 0.28 m down to the last 0.2 m is a drop of 0.08 m, and 1 m/s over 0.12 s is at
        // most 0.12 m.
        float minDrop, maxDrop;
    } cases[] = {{false, 0.075f, 0.12f}, {true, 0, 0.01f}};
    for (const auto& c : cases) {
        // The wall's near face is at z = 0.5, just ahead of where the body is put later. The
        // step's top is at 0.28 and it ends at z = -2, clear of the wall.
        engine::GameObject* wall = c.wall ? Box("Wall", {0, 1, 0.6f}, {4, 2, 0.2f}) : nullptr;
        engine::GameObject* step = Box("Step", {0, 0.14f, -3}, {2, 0.28f, 2});
        Start({0, 0.28f, -3});
        Move(Stick(Vector3::Zero()), 10);
        ASSERT_TRUE(controller->AnimOnGround);
        // The step goes away under the standing body.
        engine::DestroyImmediate(step);
        // Transform and rigidbody are both moved, so that they agree when the next step runs.
        player->GetTransform()->SetPosition({0, 0.28f, 0});
        body->SetPosition({0, 0.28f, 0});
        Move(Stick(Vector3::Zero()), 6);  // 0.12 s
        const float drop = 0.28f - Position().y;
        EXPECT_GE(drop, c.minDrop) << (c.wall ? "wall" : "open");
        EXPECT_LE(drop, c.maxDrop) << (c.wall ? "wall" : "open");
        engine::Destroy(player->GetGameObject());
        if (wall) engine::Destroy(wall);
        Tick();
    }
}

}  // namespace
}  // namespace motion_test
