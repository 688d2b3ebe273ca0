// The camera manager: start-up, mode changes and their blend, the frame order, and the mode helpers.
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/input/manager/InputManager.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

using DunorGame::InputSystem::InputManager;
using DunorGame::InputSystem::InputType;

// Two recording modes with different positions and fields of view stand under one manager, and the
// tests leave it to them to call StartManager, so they can still change the scene first. A tick
// then runs the input, the mode's updates, the blend and the effects hook, and the modes log or
// count the calls they get. Results are read from the camera, from those records and from the
// manager's blend state. The effects hook and the time scale are static and are reset after each
// test.
class ManagerTest : public CameraTest {
  protected:
    void SetUp() override {
        CameraTest::SetUp();
        BuildRoot();
        a = Mode("ModeA", CameraKind::ThirdPerson, {0, 2, -5});
        b = Mode("ModeB", CameraKind::Fly, {10, 2, -5});
        b->fov = 40;
    }
    void TearDown() override {
        CameraManager::EffectsPostUpdate = nullptr;
        engine::Time::SetTimeScale(1);
        CameraTest::TearDown();
    }
    Vector3 CameraPos() const { return camera->GetTransform()->Position(); }
    PoseMode* a = nullptr;
    PoseMode* b = nullptr;
};

TEST_F(ManagerTest, StartUpRegistersTheSiblingsAndPlacesTheStartModeWithoutABlend) {
    int finished = 0;
    StartManager(a);
    // Registered after start-up, so the count covers the ticks that follow, where a hidden opening
    // blend would end and be noticed.
    manager->RegisterTransitionCallback([&] { ++finished; });
    EXPECT_EQ(CameraManager::Instance(), manager);
    EXPECT_EQ(manager->RegisteredMode(CameraKind::ThirdPerson), a);
    EXPECT_EQ(manager->RegisteredMode(CameraKind::Fly), b);
    EXPECT_EQ(manager->GetCameraMode(), a);
    EXPECT_TRUE(a->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(b->GetGameObject()->ActiveSelf());
    // The order matters: the mode has its target before it is initialised, and is active before it
    // is reset.
    EXPECT_EQ(a->calls, "Target;Init;Activate(on);Reset;");
    EXPECT_EQ(a->Target.Get(), target->GetTransform());
    EXPECT_FALSE(manager->InTransition());
    Tick();
    EXPECT_EQ(CameraPos(), (Vector3{0, 2, -5}));
    Ticks(5);
    EXPECT_EQ(finished, 0);
}

TEST_F(ManagerTest, SettingTheActiveModeAgainChangesNothing) {
    StartManager(a);
    Tick();
    manager->SetMode(b, true);
    // The second call asks for a normal blend, yet it returns the active mode and leaves the fast
    // one running. The logs below show no second activation or reset.
    EXPECT_EQ(manager->SetMode(b, false), b);
    EXPECT_TRUE(manager->FastTranslation);  // the running blend keeps its fast flag
    EXPECT_EQ(b->calls, "Target;Init;Activate(on);Reset;");
    EXPECT_EQ(a->calls, "Target;Init;Activate(on);Reset;Deactivate;");
    EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
}

// The kind of blend and the longest time in seconds it may take.
struct BlendCase {
    bool fast;
    float limit;
};

class BlendLimits : public ManagerTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendLimits, SmoothTowardsTheNewPoseAndEndOnArrivalByTheLimit) {
    StartManager(a);
    Tick();
    int finished = 0;
    manager->RegisterTransitionCallback([&] { ++finished; });
    manager->SetMode(b, GetParam().fast);
    EXPECT_FLOAT_EQ(manager->TransitionSpeed(), GetParam().fast ? 0.2f : 0.5f);
    EXPECT_FLOAT_EQ(manager->TransitionTimeMax(), GetParam().limit);
    Tick();
    // On the way: neither the old pose nor the new one.
    EXPECT_GT(CameraPos().x, 0);
    // The upper bound catches a jump straight to the new position; the field of view is checked
    // the same way against 40.
    EXPECT_LT(CameraPos().x, 10);
    EXPECT_GT(camera->fieldOfView, 40);
    // Counts the tick already made above. The cap of 3 s keeps a blend that never ends from
    // looping for ever.
    float elapsed = 0.02f;
    while (manager->InTransition() && elapsed < 3) {
        Tick();
        elapsed += 0.02f;
    }
    EXPECT_FALSE(manager->InTransition());
    // The limit is noticed at a tick, so one frame of 0.02 s is allowed on top, plus a little for
    // rounding: 0.521 s for the fast blend.
    EXPECT_LE(elapsed, GetParam().limit + 0.021f);
    EXPECT_NEAR(CameraPos().x, 10, 0.04f);
    EXPECT_NEAR(camera->fieldOfView, 40, 0.001f);
    EXPECT_EQ(finished, 1);
    Ticks(5);
    // The callback must fire once per blend and not again while the mode simply goes on.
    EXPECT_EQ(finished, 1);
}

INSTANTIATE_TEST_SUITE_P(CameraManager, BlendLimits,
                         ::testing::Values(BlendCase{true, 0.5f}, BlendCase{false, 1.0f}));

TEST_F(ManagerTest, AFastBlendCoversMoreGroundThanANormalOneInTheSameTime) {
    StartManager(a);
    Tick();
    manager->SetMode(b, false);
    Ticks(5);
    const float normal = CameraPos().x;
    manager->SetMode(a, false);
    // 1.6 s is longer than the 1 s limit of a normal blend, so the fast run starts from the same
    // place as the normal one did.
    Ticks(80);
    manager->SetMode(b, true);
    Ticks(5);
    EXPECT_GT(CameraPos().x, normal + 1);
}

TEST_F(ManagerTest, AChangeDuringABlendRestartsItFromThePoseOnScreen) {
    StartManager(a);
    Tick();
    manager->SetMode(b, false);
    Ticks(10);
    const Vector3 onScreen = CameraPos();
    manager->SetMode(a, false);
    // Read before any tick: the change itself takes over the pose on screen and clears time and
    // velocity, so the picture does not jump and no speed carries over from the abandoned blend.
    EXPECT_EQ(manager->BlendState().pos, onScreen);
    EXPECT_FLOAT_EQ(manager->BlendState().timeout, 0);
    EXPECT_EQ(manager->BlendState().posVel, Vector3::Zero());
}

TEST_F(ManagerTest, APausedFrameSkipsThePostUpdateButRunsTheBlendAndTheEffects) {
    int effects = 0;
    int finished = 0;
    CameraManager::EffectsPostUpdate = [&] { ++effects; };
    StartManager(a);
    manager->RegisterTransitionCallback([&] { ++finished; });
    Tick();
    manager->SetMode(b, false);
    Tick();
    const int posts = b->postUpdates;
    const int updates = b->gameUpdates;
    const Vector3 onScreen = CameraPos();
    // Cleared so that only the paused frames are counted.
    effects = 0;
    engine::Time::SetTimeScale(0);
    Ticks(3);
    EXPECT_EQ(b->postUpdates, posts);
    // The mode's game update goes on during the pause; only its post-update is left out.
    EXPECT_EQ(b->gameUpdates, updates + 3);
    EXPECT_EQ(effects, 3);
    // Without the mode's placement the camera already shows the blended pose: the step finds it arrived.
    EXPECT_FALSE(manager->InTransition());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(CameraPos(), onScreen);
}

TEST_F(ManagerTest, WithoutAModeNothingRunsAtAll) {
    int effects = 0;
    CameraManager::EffectsPostUpdate = [&] { ++effects; };
    StartManager(nullptr);
    Ticks(3);
    EXPECT_EQ(effects, 0);
    EXPECT_FALSE(InputManager::Instance()->IsValid);  // no input update either
    manager->SetMode(a, false);
    Ticks(3);
    EXPECT_TRUE(InputManager::Instance()->IsValid);
    EXPECT_EQ(a->gameUpdates, 3);
    EXPECT_GT(a->fixedSteps, 0);
    EXPECT_EQ(effects, 3);
    // Taking the mode away returns null, switches the old mode's object off and stops its updates.
    EXPECT_EQ(manager->SetMode(nullptr, false), nullptr);
    const int updates = a->gameUpdates;
    Ticks(3);
    EXPECT_EQ(a->gameUpdates, updates);
    EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
}

TEST_F(ManagerTest, AModeNeverRegisteredCanBeSetAndLeft) {
    StartManager(a);
    // Created after start-up and outside the manager's siblings, so the registry never learns of
    // it.
    GameObject* pooled = GameObject::Create("PooledMode");
    auto* other = pooled->AddComponent<PoseMode>();
    other->kind = CameraKind::ThirdPerson;  // the same kind as a registered one
    other->position = {3, 3, 3};
    EXPECT_EQ(manager->SetMode(other, true), other);
    // 0.8 s, longer than the fast blend's limit of 0.5 s.
    Ticks(40);
    EXPECT_NEAR(CameraPos().x, 3, 0.04f);
    manager->SetMode(a, false);
    EXPECT_FALSE(pooled->ActiveSelf());
    // Using a second mode of the same kind must not push the registered one out.
    EXPECT_EQ(manager->RegisteredMode(CameraKind::ThirdPerson), a);
}

TEST_F(ManagerTest, RegistryErrors) {
    // A second mode of the kind that ModeB already has.
    Mode("Duplicate", CameraKind::Fly);
    engine::LogCapture log;
    StartManager(a);
    EXPECT_GE(log.CountLevel(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("already registered"));
    EXPECT_EQ(manager->GetCameraMode(), nullptr);  // start-up stopped at the duplicate
    // No mode of this kind was registered, so there is nothing to configure and the call throws.
    // ModeA was registered before start-up broke off, which is why the next call still works.
    EXPECT_THROW(manager->SetDefaultConfiguration(CameraKind::Orbit, "Default"), engine::ArgumentException);
    manager->SetDefaultConfiguration(CameraKind::ThirdPerson, "Crouch");
    EXPECT_EQ(a->DefaultConfiguration, "Crouch");
}

TEST_F(ManagerTest, AMissingTargetIsReplacedByADummy) {
    manager->CameraTarget = nullptr;
    engine::LogCapture log;
    StartManager(a);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Empty CameraTarget! Creating dummy one..."));
    ASSERT_NE(manager->CameraTarget.Get(), nullptr);
    EXPECT_EQ(manager->CameraTarget->GetGameObject()->GetName(), "DummyTarget");
    GameObject* other = GameObject::Create("Other");
    manager->SetCameraTarget(other->GetTransform());
    // The active mode gets the new target at once, without waiting for a tick.
    EXPECT_EQ(a->Target.Get(), other->GetTransform());
}

TEST_F(ManagerTest, FrustumTestCountsABoxTouchingTheEdge) {
    StartManager(nullptr);
    camera->GetTransform()->SetPosition({0, 0, 0});
    camera->GetTransform()->SetRotation(Quaternion::Identity());
    camera->fieldOfView = 60;
    // With an aspect of 1 the view is as wide as it is high, 30 degrees to either side of the
    // axis. At depth 10 that puts the edge at about 5.77.
    camera->SetAspect(1);
    const float edge = 10 * std::tan(30 * 3.14159265f / 180);
    EXPECT_TRUE(manager->IsInCameraFrustrum({0, 0, 10}));
    EXPECT_FALSE(manager->IsInCameraFrustrum({0, 0, -10}));
    EXPECT_TRUE(manager->IsInCameraFrustrum({0, edge, 10}));
    // The point is tested as a small box: a centre 0.04 outside still touches the view, one 0.2
    // outside no longer does.
    EXPECT_TRUE(manager->IsInCameraFrustrum({0, edge + 0.04f, 10}));
    EXPECT_FALSE(manager->IsInCameraFrustrum({0, edge + 0.2f, 10}));
}

TEST_F(ManagerTest, ZoomFactorAndHeadPoint) {
    StartManager(a);
    target->GetTransform()->SetPosition({0, 0, 0});
    // Initialised again because the target was moved after start-up.
    a->Init();
    camera->GetTransform()->SetPosition({0, 0, -std::exp(1.0f)});
    // The value fits distance / (1 + ln distance): at e that is e / 2, about 1.36. Below a
    // distance of 1, as in the next check, the factor is the distance itself.
    EXPECT_NEAR(a->GetZoomFactor(), std::exp(1.0f) / 2, 1e-5f);
    camera->GetTransform()->SetPosition({0, 0, -0.5f});
    EXPECT_NEAR(a->GetZoomFactor(), 0.5f, 1e-6f);

    target->GetTransform()->SetPosition({1, 0, 2});
    EXPECT_EQ(a->GetTargetHeadPos(), (Vector3{1, 1.6f, 2}));  // the collision's head offset
    collision->GetConfig()->SetFloat("Default", "HeadOffset", 3);
    Ticks(15);  // past the collision configuration's first blend
    EXPECT_EQ(a->GetTargetHeadPos(), (Vector3{1, 3, 2}));
    InputManager::Instance()->SetInput(InputType::Crouch, true);
    // Crouching replaces the head offset by 1.2 instead of scaling it, since the configured 3
    // leaves no trace.
    EXPECT_EQ(a->GetTargetHeadPos(), (Vector3{1, 1.2f, 2}));
}

TEST_F(ManagerTest, TheActiveModesConfigurationAdvancesTwicePerFrameAndTheCollisionsOnce) {
    GameObject* go = Child("OnFoot");
    go->AddComponent<ThirdPersonConfig>();
    auto* onFoot = go->AddComponent<PoseMode>();
    onFoot->kind = CameraKind::ThirdPersonVehicle;
    StartManager(onFoot);
    Tick();
    Config* cfg = onFoot->Configuration();
    ASSERT_NE(cfg, nullptr);
    cfg->SetFloat("Aim", "Distance", 4);
    onFoot->SetCameraConfigMode("Aim");
    // An unknown name must be ignored, so the change to Aim goes on undisturbed.
    onFoot->SetCameraConfigMode("NoSuchMode");
    Config* coll = collision->GetConfig();
    coll->AddMode("Far");
    coll->SetFloat("Far", "MinDistance", 2.5f);
    ASSERT_TRUE(coll->SetCameraMode("Far"));
    // One frame of 0.0625 s against a transition of 0.25 s. Two advances bring the mode's
    // configuration to 0.5, one brings the collision's to 0.25. Halfway to 4, a distance of 3.25
    // means it started from 2.5.
    Tick(0.0625);
    EXPECT_FLOAT_EQ(cfg->GetTransitionTime("Aim"), 0.5f);
    EXPECT_FLOAT_EQ(cfg->GetFloat("Distance"), 3.25f);
    EXPECT_FLOAT_EQ(coll->GetTransitionTime("Far"), 0.25f);
}

TEST_F(ManagerTest, AnOrthographicParameterDrivesTheProjection) {
    a->GetComponent<EmptyConfig>()->SetBool("Default", "Orthographic", true);
    StartManager(a);
    target->GetTransform()->SetPosition({0, 2, 5});
    // Takes in the target's new place, 10 units in front of the camera, which gives the expected
    // size of 5.
    a->Init();
    camera->GetTransform()->SetPosition({0, 2, -5});
    Tick();
    EXPECT_TRUE(camera->orthographic);
    EXPECT_TRUE(a->IsOrthoCamera());
    EXPECT_NEAR(camera->orthographicSize, 5, 1e-4f);  // half the distance to the look-at point
    a->GetComponent<EmptyConfig>()->SetBool("Default", "Orthographic", false);
    // The projection is set from the parameter again on the next tick, so switching it off needs
    // no change of mode.
    Tick();
    EXPECT_FALSE(camera->orthographic);
}

}  // namespace
}  // namespace camera_test
