// The death, shop, look-at and debug cameras: each one's main path and what its activation sets.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "game/camera/modes/DeadCameraMode.h"
#include "game/camera/modes/DebugCameraMode.h"
#include "game/camera/modes/LookAtCameraMode.h"
#include "game/camera/modes/ShopCameraMode.h"
#include "game/camera/utils/CursorLocking.h"
#include "game/core/devcamera/DebugFlyCamera.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

// Runs four camera modes inside a real camera manager and compares the resulting camera pose with
// geometry worked out by hand. The fixture hangs the modes on children of one root, starts the
// manager on a fixed start pose and ticks until that pose is in place. A test then activates a
// mode, lets any blend finish where the mode's own pose matters, and reads position, heading and
// pitch back from the camera. Simulated input and the global cursor lock are shared with the
// modes, so key presses are released and the lock is cleared between uses.
constexpr float kPi = 3.14159265f;

class SmallModesTest : public CameraTest {
  protected:
    void SetUp() override {
        CameraTest::SetUp();
        engine::InputModule::Install(Rt());
        BuildRoot();
        // Off the z axis, so that a heading read back wrongly as 0 shows.
        start = Mode("Start", CameraKind::ThirdPerson, {6, 3, -2});
        // The view runs from {6, 3, -2} straight through the origin: heading atan2(-6, 2), about
        // -1.25 rad, and pitch about 25 degrees down.
        start->rotation = Quaternion::LookRotation(Vector3{-6, -3, 2});
        GameObject* d = Child("Dead");
        deadConfig = d->AddComponent<DeadConfig>();
        dead = d->AddComponent<DeadCameraMode>();
        GameObject* l = Child("LookAt");
        lookAtConfig = l->AddComponent<LookAtConfig>();
        lookAt = l->AddComponent<LookAtCameraMode>();
        GameObject* g = Child("Debug");
        g->AddComponent<DebugConfig>();
        debug = g->AddComponent<DebugCameraMode>();
        shop = Child("Shop")->AddComponent<ShopCameraMode>();
        StartManager(start);
        Ticks(3);
    }
    void TearDown() override {
        // The lock is static and outlives the fixture; left set, it would let the mouse turn the
        // camera in a later test.
        CursorLocking::IsLocked = false;
        CameraTest::TearDown();
    }
    // Switch and let the blend finish, so that the camera shows the mode's own pose.
    void Switch(CameraMode* mode) {
        // The limit of 200 frames keeps a blend that does not end from hanging the run; the caller
        // then continues with the blend still active.
        manager->SetMode(mode, true);
        for (int i = 0; i < 200 && manager->InTransition(); ++i) Tick();
    }
    Vector3 CamPos() const { return camera->GetTransform()->Position(); }
    Vector3 CamForward() const { return camera->GetTransform()->Forward(); }
    // Radians from +z towards +x, in the range -pi to pi, so a difference of two headings can jump
    // by a full turn.
    float Heading() const { return std::atan2(CamForward().x, CamForward().z); }
    // Degrees, positive looking down: a forward vector with negative y gives a positive result.
    float Pitch() const {
        const Vector3 f = CamForward();
        return -std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z)) * 180 / kPi;
    }

    PoseMode* start = nullptr;
    DeadConfig* deadConfig = nullptr;
    DeadCameraMode* dead = nullptr;
    LookAtConfig* lookAtConfig = nullptr;
    LookAtCameraMode* lookAt = nullptr;
    DebugCameraMode* debug = nullptr;
    ShopCameraMode* shop = nullptr;
};

TEST_F(SmallModesTest, TheDeathCameraCirclesAtItsPitchAndKeepsItsDistanceWithoutCollision) {
    deadConfig->SetBool("Default", "Collision", false);
    // Taken before the switch, because the mode is expected to keep the distance at which it found
    // the camera.
    const float startDistance = Vector3::Distance(CamPos(), target->GetTransform()->Position());
    Switch(dead);
    const float h0 = Heading();
    Ticks(50);
    // 0.5 rad/s for one second.
    float turned = Heading() - h0;
    // Undoes the wrap at pi: going from 3.0 to 3.5 rad reads as -2.78, a difference of -5.78,
    // which becomes 0.5 again. A turn of 0.5 the wrong way would come out as 5.78 and fail.
    if (turned < 0) turned += 2 * kPi;
    EXPECT_NEAR(turned, 0.5f, 0.03f);
    EXPECT_NEAR(Pitch(), 50, 0.01f);
    for (int i = 0; i < 100; ++i) {
        Tick();
        // Checks both the distance the mode asks for and the one the camera really has; ASSERT
        // stops at the first bad frame instead of reporting a hundred.
        ASSERT_NEAR(dead->TargetDistance(), startDistance, 1e-4f) << "frame " << i;
        ASSERT_NEAR(Vector3::Distance(CamPos(), target->GetTransform()->Position()), startDistance, 1e-3f);
    }
    EXPECT_EQ(camera->fieldOfView, 60);
}

TEST_F(SmallModesTest, WithCollisionTheDeathCameraEasesToTheConfiguredDistanceAndStopsAtAWall) {
    Switch(dead);
    Ticks(300);
    EXPECT_NEAR(dead->TargetDistance(), 2, 0.01f);
    // Walls all round, 0.8 from the body: the 50-degree line of sight meets them 1.24 units out.
    Wall("North", {0, 1.5f, 1}, {2.4f, 3, 0.4f});
    // Each wall is 0.4 thick and centred 1 unit out, so its inner face is at 0.8, and 0.8 / cos(50
    // degrees) is 1.24. All four sides are closed because the camera keeps circling.
    Wall("South", {0, 1.5f, -1}, {2.4f, 3, 0.4f});
    Wall("East", {1, 1.5f, 0}, {0.4f, 3, 2.4f});
    Wall("West", {-1, 1.5f, 0}, {0.4f, 3, 2.4f});
    Ticks(300);
    // The upper bound lies just above 1.24; the lower one rules out a camera collapsed into the
    // body.
    EXPECT_LT(dead->TargetDistance(), 1.3f);
    EXPECT_GT(dead->TargetDistance(), 0.4f);
}

TEST_F(SmallModesTest, TheShopCameraCoversOnePercentOfTheWayEachFrame) {
    GameObject* stand = GameObject::Create("Stand");
    stand->GetTransform()->SetPosition({10, 0, 10});
    GameObject* weapon = GameObject::Create("Weapon");
    weapon->GetTransform()->SetParent(stand->GetTransform(), false);
    weapon->GetTransform()->SetLocalPosition({0, 1, 0.5f});
    // The target has to be set before the mode: activation places the finder from it, and the
    // checks below run without a tick in between.
    manager->SetCameraTarget(weapon->GetTransform());
    manager->SetMode(shop, false);
    engine::GameObject* finder = shop->positionFinder.Get();
    ASSERT_TRUE(finder);
    EXPECT_EQ(finder->GetTransform()->Parent(), stand->GetTransform());
    // The weapon's local position {0, 1, 0.5} moved by -2 along the stand's x axis, so looking
    // along +x faces the weapon.
    EXPECT_EQ(finder->GetTransform()->LocalPosition(), (Vector3{-2, 1, 0.5f}));
    EXPECT_NEAR(Vector3::Dot(finder->GetTransform()->Forward(), Vector3{1, 0, 0}), 1, 1e-5f);
    // The blend from the start pose is over once the camera stands at the shop's own pose.
    for (int i = 0; i < 300 && manager->InTransition(); ++i) Tick(1.0 / 30);
    const Vector3 goal = finder->GetTransform()->Position();
    const float before = Vector3::Distance(CamPos(), goal);
    Tick(0.05);
    // One frame leaves 99% of the gap and two leave 98.01%, although the frames last 0.05 and 0.01
    // seconds. An ease scaled by time would fail one of the two checks.
    EXPECT_NEAR(Vector3::Distance(CamPos(), goal), before * 0.99f, before * 1e-4f);
    Tick(0.01);
    EXPECT_NEAR(Vector3::Distance(CamPos(), goal), before * 0.99f * 0.99f, before * 1e-4f)
        << "the step is per frame, whatever the frame time";
}

TEST_F(SmallModesTest, ALookWithTimeoutZeroEndsInTheNextPostUpdateAndCallsBackOnce) {
    Switch(lookAt);
    int finished = 0;
    lookAt->RegisterFinishCallback([&finished] { ++finished; });
    // The physics step restarts the look every step; hold it off with a frame shorter than a step.
    lookAt->LookAt({5, 0, 0}, 0);
    // Zero still counts as a running look; only a value below zero marks it as finished, which is
    // why the second tick does not call back again.
    EXPECT_EQ(lookAt->targetTimeout, 0);
    Tick(0.005);
    EXPECT_EQ(finished, 1);
    EXPECT_LT(lookAt->targetTimeout, 0);
    Tick(0.005);
    EXPECT_EQ(finished, 1) << "a finished look calls back once";
}

TEST_F(SmallModesTest, TheLookAtCameraStartsFromWhatItsViewRayHits) {
    // Nothing ahead: the point 100 units along the view.
    manager->SetMode(lookAt, false);
    const Vector3 from = CamPos();
    EXPECT_NEAR(Vector3::Distance(lookAt->CameraTargetPoint(), from), 100, 1e-3f);
    EXPECT_GT(Vector3::Dot((lookAt->CameraTargetPoint() - from).Normalized(), CamForward()), 0.9999f);
    // A wall across the view, half-way to the target: the point where the ray meets it.
    manager->SetMode(start, false);
    // Lets the camera settle back at the start pose, so the second activation casts the same ray
    // as the first.
    Ticks(60);
    Wall("Screen", {3, 1.5f, -1}, {0.2f, 6, 6});
    Tick();
    manager->SetMode(lookAt, false);
    const Vector3 hit = lookAt->CameraTargetPoint();
    // The wall's near face is at 3 + 0.1. The ray drops from x = 6 to 3.1, which is 2.9/6 of its 7
    // units, or about 3.4 units from the camera.
    EXPECT_NEAR(hit.x, 3.1f, 0.01f);
    EXPECT_LT(Vector3::Distance(hit, CamPos()), 3.5f);
}

TEST_F(SmallModesTest, TheLookAtCameraTurnsToAPointAboveTheTargetWithoutMoving) {
    Switch(lookAt);
    const Vector3 standing = CamPos();
    target->GetTransform()->SetPosition({4, 0, 2});
    Ticks(200);
    const Vector3 goal = Vector3{4, 1, 2} - standing;
    EXPECT_GT(Vector3::Dot(CamForward(), goal.Normalized()), 0.999f);
    // Exact equality is intended: the mode may only rotate the camera, so even a tiny drift counts
    // as movement.
    EXPECT_EQ(CamPos(), standing);
    // With the rotation ease instead of the moving point it turns that way too, more slowly.
    lookAtConfig->SetBool("Default", "InterpolateTarget", false);
    target->GetTransform()->SetPosition({-4, 0, 2});
    const Vector3 goal2 = (Vector3{-4, 1, 2} - standing).Normalized();
    float last = Vector3::Dot(CamForward(), goal2);
    // Every block of 100 frames must still gain, so a turn that snapped to the goal in the first
    // block would fail in the second.
    for (int i = 0; i < 4; ++i) {
        Ticks(100);
        const float now = Vector3::Dot(CamForward(), goal2);
        EXPECT_GT(now, last + 1e-3f) << "after " << (i + 1) * 100 << " frames";
        last = now;
    }
    EXPECT_EQ(CamPos(), standing);
}

TEST_F(SmallModesTest, TheDebugCameraMovesAsFastDiagonallyAsStraight) {
    Switch(debug);
    auto travelled = [&](std::initializer_list<engine::KeyCode> keys) {
        for (engine::KeyCode k : keys) engine::Input::SimulateKeyDown(k);
        // The keys take effect in this frame, before the start point is read, so the 50 measured
        // frames are all at full speed.
        Tick();
        const Vector3 from = CamPos();
        Ticks(50);
        const Vector3 moved = CamPos() - from;
        for (engine::KeyCode k : keys) engine::Input::SimulateKeyUp(k);
        Tick();
        return moved;
    };
    const Vector3 forward = CamForward();
    const Vector3 straight = travelled({engine::KeyCode::W});
    // 0.5 ("MoveSpeed") x 10 units a second.
    EXPECT_NEAR(straight.Magnitude(), 5, 0.01f);
    EXPECT_GT(Vector3::Dot(straight.Normalized(), forward), 0.999f);
    const Vector3 diagonal = travelled({engine::KeyCode::W, engine::KeyCode::D});
    // Forward plus right has length 1.41; without normalising the sum, the camera would cover
    // about 7.07 units here instead of 5.
    EXPECT_NEAR(diagonal.Magnitude(), 5, 0.01f);
    EXPECT_NEAR(Vector3::Dot(diagonal.Normalized(), forward), std::sqrt(0.5f), 1e-3f);
    const Vector3 back = travelled({engine::KeyCode::S, engine::KeyCode::A});
    EXPECT_NEAR(Vector3::Dot(back.Normalized(), -forward), std::sqrt(0.5f), 1e-3f);
}

TEST_F(SmallModesTest, TheDebugCameraTurnsWithTheMouseOnlyWhileTheCursorIsLocked) {
    Switch(debug);
    Tick();
    const float h0 = Heading();
    engine::Input::SimulateMouseDelta({40, 0});
    Tick();
    EXPECT_NEAR(Heading(), h0, 1e-5f) << "the cursor is not locked";
    CursorLocking::IsLocked = true;
    engine::Input::SimulateMouseDelta({40, 0});
    Tick();
    EXPECT_GT(Heading() - h0, 0.01f);
    const float h1 = Heading();
    // The delta must last for one frame only; if it stayed set, the camera would go on turning
    // without mouse movement.
    Tick();
    EXPECT_NEAR(Heading(), h1, 1e-5f) << "no mouse movement, no turn";
}

TEST_F(SmallModesTest, TheDebugCameraStartsLookingWhereThePreviousModeLooked) {
    const Vector3 before = CamForward();
    manager->SetMode(debug, false);
    // Read before any tick, so activation itself must take over the heading; the ticks that follow
    // show that the blend and the mode keep it.
    EXPECT_NEAR(debug->rotX, std::atan2(before.x, before.z), 1e-4f);
    Ticks(100);
    EXPECT_GT(Vector3::Dot(CamForward(), before), 0.999f);
}

TEST_F(SmallModesTest, TheDevelopersKeyTogglesTheDebugCameraAndReturnsToTheModeItLeft) {
    manager->SetMode(lookAt, false);
    // The key lives on the main camera, as in the game.
    camera->GetGameObject()->AddComponent<DunorGame::GlobalComponent::DebugFlyCamera>();
    // The frame after the release lets the key be seen as up, so the next call counts as a new
    // press.
    auto press = [&] {
        engine::Input::SimulateKeyDown(engine::KeyCode::F9);
        Tick();
        engine::Input::SimulateKeyUp(engine::KeyCode::F9);
        Tick();
    };
    press();
    EXPECT_EQ(manager->GetCameraMode(), debug);
    press();
    EXPECT_EQ(manager->GetCameraMode(), lookAt);
    // With the mode it came from gone, the way back is the start mode.
    press();
    // Destroyed while the debug camera is active, so the remembered mode disappears before the
    // return. The lookAt pointer must not be used after this.
    engine::Destroy(lookAt->GetGameObject());
    Tick();
    press();
    EXPECT_EQ(manager->GetCameraMode(), start);
}

}  // namespace
}  // namespace camera_test
