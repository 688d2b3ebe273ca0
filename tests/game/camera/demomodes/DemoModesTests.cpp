// The strategy, orbit, role-play and first-person cameras: input off, the eased zoom, the body hidden in
// first person, the orbit re-centre and the strategy map's edges.
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputModule.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/camera/demomodes/DemoModeSteps.h"
#include "game/camera/demomodes/FPSCameraMode.h"
#include "game/camera/demomodes/OrbitCameraMode.h"
#include "game/camera/demomodes/RPGCameraMode.h"
#include "game/camera/demomodes/RTSCameraMode.h"
#include "game/input/manager/InputManager.h"
#include "game/input/manager/ThirdPersonInput.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

using DunorGame::InputSystem::CustomInput;
using DunorGame::InputSystem::InputManager;
using DunorGame::InputSystem::InputPreset;
using engine::Vector2;

// Four demo cameras hang beside a plain starting mode, and the tests drive them from outside:
// input goes into the custom source, a tick carries it through the input manager to the active
// mode, and the result is read from the camera or from the mode's own fields. Switch runs the
// blend out first, so that later movement comes from the mode and not from the change of mode.
// Tests that loop over cases rebuild the fixture by hand between cases, which replaces the
// pointers held here, so copies taken before a rebuild must not be used after it.
class DemoModesTest : public CameraTest {
  protected:
    void SetUp() override {
        CameraTest::SetUp();
        engine::InputModule::Install(Rt());
        BuildRoot();
        GameObject* in = Child("CameraInput");
        // The object stays inactive while it is put together, so the preset and the custom source
        // are both in place by the time the manager becomes active.
        in->SetActive(false);
        in->AddComponent<InputManager>()->InputPreset = InputPreset::Custom;
        custom = in->AddComponent<CustomInput>();
        in->SetActive(true);
        start = Mode("Start", CameraKind::ThirdPerson, {6, 3, -2});
        // Looks from (6, 3, -2) straight at the origin: the direction is the position negated.
        start->rotation = Quaternion::LookRotation(Vector3{-6, -3, 2});
        GameObject* r = Child("RTS");
        // The configuration goes onto the object before its mode, so it is already there when the
        // mode is added. The other three follow the same order.
        rtsConfig = r->AddComponent<RTSConfig>();
        rts = r->AddComponent<RTSCameraMode>();
        GameObject* o = Child("Orbit");
        o->AddComponent<OrbitConfig>();
        orbit = o->AddComponent<OrbitCameraMode>();
        GameObject* p = Child("RPG");
        p->AddComponent<RPGConfig>();
        rpg = p->AddComponent<RPGCameraMode>();
        GameObject* f = Child("FPS");
        fpsConfig = f->AddComponent<FPSConfig>();
        fps = f->AddComponent<FPSCameraMode>();
        // Start-up registers the modes it finds beside the manager, so this has to come after the
        // last of them is added.
        StartManager(start);
        Ticks(3);
    }
    void Switch(CameraMode* mode) {
        manager->SetMode(mode, true);
        // A fast blend is over within 0.5 s, about 25 ticks. The bound of 200 only keeps a blend
        // that never ends from hanging the run.
        for (int i = 0; i < 200 && manager->InTransition(); ++i) Tick();
    }
    Vector3 CamPos() const { return camera->GetTransform()->Position(); }
    Vector3 CamForward() const { return camera->GetTransform()->Forward(); }

    CustomInput* custom = nullptr;
    PoseMode* start = nullptr;
    RTSConfig* rtsConfig = nullptr;
    RTSCameraMode* rts = nullptr;
    OrbitCameraMode* orbit = nullptr;
    RPGCameraMode* rpg = nullptr;
    FPSConfig* fpsConfig = nullptr;
    FPSCameraMode* fps = nullptr;
};

TEST_F(DemoModesTest, WithInputOffOrWithoutAnInputManagerThePostUpdateLeavesTheCameraAlone) {
    struct Case {
        const char* mode;
        const char* off;
    };
    const Case cases[] = {{"RTS", "disableInput"}, {"Orbit", "disableInput"}, {"RPG", "disableInput"},
                          {"FPS", "disableInput"}, {"RTS", "no manager"},     {"Orbit", "no manager"},
                          {"RPG", "no manager"},   {"FPS", "no manager"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " with " + c.off);
        // The framework has already run SetUp once, so the first TearDown undoes that one, and the
        // framework's final TearDown pairs with the last SetUp made here.
        TearDown();
        SetUp();
        // Picked only now because SetUp has just replaced the mode pointers.
        CameraMode* mode = std::string(c.mode) == "RTS"     ? static_cast<CameraMode*>(rts)
                           : std::string(c.mode) == "Orbit" ? static_cast<CameraMode*>(orbit)
                           : std::string(c.mode) == "RPG"   ? static_cast<CameraMode*>(rpg)
                                                            : static_cast<CameraMode*>(fps);
        Switch(mode);
        // Lets the mode come to rest, so that the movement measured next is due to the input.
        Ticks(60);
        // Turn, zoom and move go in together, so a mode that answers to just one of them still
        // gets something to react to.
        auto feed = [&] {
            custom->OnRotate({30, 20});
            custom->OnZoom(1);
            custom->OnMove({1, 1});
        };
        // The same input moves the camera while input is on, so a still camera below means something.
        const Vector3 before = CamPos();
        const Vector3 beforeForward = CamForward();
        for (int i = 0; i < 10; ++i) {
            feed();
            Tick();
        }
        // Either a shift or a turn will do, as the modes react differently. A dot product of
        // 0.9999 is a turn of about 0.8 degrees.
        ASSERT_TRUE(Vector3::Distance(before, CamPos()) > 1e-3f ||
                    Vector3::Dot(beforeForward, CamForward()) < 0.9999f);
        // Taken straight after the last fed frame, without settling ticks, so a smoothed movement
        // that ran on after the input went off would show up too.
        const Vector3 onPos = CamPos();
        const Vector3 onForward = CamForward();
        if (std::string(c.off) == "disableInput")
            mode->disableInput = true;
        else
            engine::Runtime::Get().DestroyImmediate(InputManager::Instance()->GetGameObject());
        const bool inputKept =
            std::string(c.off) == "disableInput";  // the custom input goes with its manager
        for (int i = 0; i < 20; ++i) {
            if (inputKept) feed();
            Tick();
            // Compared exactly and on each frame: even a tiny drift, or a move that is later taken
            // back, fails.
            ASSERT_EQ(CamPos(), onPos) << "frame " << i;
            ASSERT_EQ(CamForward(), onForward) << "frame " << i;
        }
    }
}

// On a long frame the raw step can exceed the pending zoom: 20 x 0.5 x 0.5 s is 5, which would
// leave -4.5 and zoom back the other way. At 1/60 s the step is about 0.167 and 0.333 stays
// pending for later frames.
TEST_F(DemoModesTest, TheRolePlayZoomStepNeverExceedsTheZoomStillToApply) {
    struct Case {
        double dt;
        float left;
    };
    // 20 x zoom x dt per frame: at 0.1 s that is twice the zoom, so only what is left is taken.
    const Case cases[] = {{0.1, 0.0f}, {0.5, 0.0f}, {1.0 / 60, 0.5f * (1 - 20.0f / 60)}};
    for (const Case& c : cases) {
        SCOPED_TRACE("dt " + std::to_string(c.dt));
        TearDown();
        SetUp();
        Switch(rpg);
        Ticks(30);
        const float d0 = rpg->TargetDistance();
        // Read before the tick, because the factor depends on the camera's distance and the tick
        // changes that.
        const float factor = std::max(rpg->GetZoomFactor(), 0.01f);
        // Set directly instead of through the zoom input, so that exactly 0.5 is pending.
        rpg->targetZoom = 0.5f;
        Tick(c.dt);
        EXPECT_NEAR(rpg->targetZoom, c.left, 1e-5f);
        // ZoomSpeed 0.5: the distance shrinks by the step taken times the speed and the zoom factor.
        EXPECT_NEAR(d0 - rpg->TargetDistance(), (0.5f - c.left) * 0.5f * factor, 1e-3f);
        // The camera must stand at the shortened distance in the same tick that shortened it.
        EXPECT_NEAR(Vector3::Distance(CamPos(), rpg->CameraTargetPoint()), rpg->TargetDistance(), 1e-3f);
    }
}

TEST_F(DemoModesTest, FirstPersonHidesTheBodyOnlyAfterTheActivationTimeAndShowsItOnLeaving) {
    for (const bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "HideTarget on" : "HideTarget off");
        TearDown();
        SetUp();
        GameObject* body = engine::Primitives::Create(engine::PrimitiveType::Capsule, "Body");
        body->GetTransform()->SetParent(target->GetTransform(), false);
        auto* renderer = body->GetComponent<engine::MeshRenderer>();
        // Not Switch, whose ticks would use up the activation time before the test could watch it.
        manager->SetMode(fps, true);
        // After the switch, which reloads the mode's parameter sets.
        fpsConfig->SetBool("Default", "HideTarget", hide);
        // The activation time as the switch leaves it (its reset shortens it): the body shows for every
        // frame that starts inside it and goes only in the first frame that starts after it.
        ASSERT_GT(fps->activateTimeout, 0);
        int frame = 0;
        // The time is checked before the tick, so the frame that takes it below zero still counts
        // as inside. With 0.03 s left, the frames starting at 0.03 and 0.01 show the body and the
        // next one hides it.
        for (; frame < 100 && fps->activateTimeout >= 0; ++frame) {
            Tick(0.02);
            ASSERT_TRUE(renderer->Enabled()) << "frame " << frame;
        }
        // Makes sure the loop ended because the time ran out and not because of its cap.
        ASSERT_LT(frame, 100);
        Tick(0.02);
        EXPECT_EQ(renderer->Enabled(), !hide) << "the first frame after the activation time";
        // With HideTarget off the flag must stay false as well, not just the renderer stay on.
        EXPECT_EQ(fps->targetHide, hide);
        manager->SetMode(start, true);
        Tick();
        EXPECT_TRUE(renderer->Enabled());
        EXPECT_FALSE(fps->targetHide);
    }
}

// A body hidden by the mode has to be given back when the mode loses sight of it, or it would stay
// invisible for good. The first body is a child of its target, while the second target carries the
// renderer itself, so both places are covered.
TEST_F(DemoModesTest, FirstPersonShowsTheOldBodyWhenItsTargetChangesWhileHidden) {
    GameObject* body = engine::Primitives::Create(engine::PrimitiveType::Capsule, "Body");
    body->GetTransform()->SetParent(target->GetTransform(), false);
    auto* renderer = body->GetComponent<engine::MeshRenderer>();
    GameObject* other = engine::Primitives::Create(engine::PrimitiveType::Capsule, "Other");
    Switch(fps);
    // 1.2 s, enough to get past the activation time.
    Ticks(60);
    ASSERT_FALSE(renderer->Enabled());
    manager->SetCameraTarget(other->GetTransform());
    // Checked before any tick: the change of target itself restores the old body.
    EXPECT_TRUE(renderer->Enabled());
    Tick();
    EXPECT_FALSE(other->GetComponent<engine::MeshRenderer>()->Enabled()) << "the new body is hidden instead";
    manager->SetMode(start, true);
    Tick();
    EXPECT_TRUE(other->GetComponent<engine::MeshRenderer>()->Enabled());
    EXPECT_TRUE(renderer->Enabled());
}

TEST_F(DemoModesTest, FirstPersonTurnsWithTheRotationInputWithinItsPitchLimits) {
    Switch(fps);
    Ticks(60);
    const float rotX0 = fps->rotX;
    custom->OnRotate({10, 0});
    Tick();
    // RotationSpeedX 8 x 10 x 0.01 = 0.8 rad.
    EXPECT_NEAR(fps->rotX - rotX0, 0.8f, 1e-4f);
    // Far more than the limit allows, so the pitch has to be clamped within one frame.
    custom->OnRotate({0, 1000});
    Tick();
    // rotY is in radians and grows upwards, while the checked pitch has the opposite sign. At the
    // limit rotY is about 1.396, which gives -80.
    EXPECT_NEAR(-fps->rotY * 180 / 3.14159265f, -80, 1e-3f) << "looking up stops at 80 degrees";
    EXPECT_NEAR(Vector3::Distance(CamPos(), target->GetTransform()->Position()), 0, 1e-4f)
        << "the eye is the target's position plus its zero offset";
}

TEST_F(DemoModesTest, TheOrbitRecentreOwnsTheCameraUntilItEnds) {
    // Ground for the screen point to land on: one unit thick and centred at -0.5, its top lies at
    // height 0.
    Wall("Floor", {0, -0.5f, 0}, {60, 1, 60});
    Switch(orbit);
    Ticks(10);
    const float distance = orbit->Distance();
    const Vector3 forward = CamForward();
    const Vector2 aside(static_cast<float>(camera->PixelWidth()) * 0.8f,
                        static_cast<float>(camera->PixelHeight()) * 0.5f);
    ASSERT_TRUE(orbit->Recentre(aside));
    const Vector3 goal = orbit->newTarget;
    // Without some way to go, the arrival check further down would pass even if nothing moved.
    ASSERT_GT(Vector3::Distance(goal, orbit->LookAt()), 1);
    // TargetInterpolation 0.5 s: 25 frames of 0.02 s, with a turn, a zoom and a drag fed every frame.
    for (int i = 0; i < 24; ++i) {
        custom->OnRotate({50, 20});
        custom->OnZoom(3);
        // The pointer moves 10 pixels a frame, from 100 to 330, so it is a real drag and not a
        // pointer held still.
        custom->OnPan({100.0f + 10 * i, 100});
        Tick();
        ASSERT_TRUE(orbit->Recentring()) << "frame " << i;
        // Only the look-at point may travel during the re-centre; direction and distance must stay
        // as they were.
        ASSERT_NEAR(Vector3::Dot(CamForward(), forward), 1, 1e-5f) << "frame " << i;
        ASSERT_NEAR(orbit->Distance(), distance, 1e-5f) << "frame " << i;
    }
    // After 0.48 of the 0.5 seconds the point is almost there. The two ticks that follow carry the
    // time past the end.
    EXPECT_LT(Vector3::Distance(orbit->LookAt(), goal), 0.05f);
    Ticks(2);
    ASSERT_FALSE(orbit->Recentring());
    custom->OnRotate({50, 0});
    Tick();
    EXPECT_LT(Vector3::Dot(CamForward(), forward), 0.99f) << "the turn works again once it is over";
}

TEST_F(DemoModesTest, TheStrategyLookAtPointStaysOnTheMapAndOffLockedAxes) {
    Switch(rts);
    struct Case {
        bool lockX;
        bool lockZ;
        Vector3 move;
        Vector3 expected;
    };
    // The map is 100 x 100 round the origin with a 5-unit soft border.
    const Case cases[] = {{false, false, {500, 0, 0}, {50, 0, 0}},
                          {false, false, {0, 0, -500}, {0, 0, -50}},
                          {false, false, {10, 0, -10}, {10, 0, -10}},
                          {true, false, {10, 0, -10}, {0, 0, -10}},
                          {false, true, {10, 0, -10}, {10, 0, 0}}};
    for (const Case& c : cases) {
        // The two switches are named after screen directions: horizontal locks world x and
        // vertical locks world z, not the height.
        rtsConfig->SetBool("Default", "DisableHorizontal", c.lockX);
        rtsConfig->SetBool("Default", "DisableVertical", c.lockZ);
        rts->SetLookAt({});
        // Small steps let the border do its work: 500 units become 2.5 a call, and near the edge
        // they shrink, so the point creeps up to 50. That is why the position has a tolerance of
        // 0.5.
        for (int i = 0; i < 200; ++i) rts->MoveLookAt(c.move / 200);
        EXPECT_NEAR(rts->LookAt().x, c.expected.x, 0.5f) << c.move.x << " " << c.move.z;
        EXPECT_NEAR(rts->LookAt().z, c.expected.z, 0.5f) << c.move.x << " " << c.move.z;
        // No tolerance here: the edge itself must never be crossed.
        EXPECT_LE(std::fabs(rts->LookAt().x), 50.0f);
        EXPECT_LE(std::fabs(rts->LookAt().z), 50.0f);
    }
    // In the soft border a step outwards is slowed by the room left.
    rtsConfig->SetBool("Default", "DisableHorizontal", false);
    rts->SetLookAt({47.5f, 0, 0});
    // At 47.5 there are 2.5 of the border's 5 units left, so half of the step is taken: 47.5 + 0.5
    // = 48.
    rts->MoveLookAt({1, 0, 0});
    EXPECT_NEAR(rts->LookAt().x, 48.0f, 1e-4f);
}

TEST_F(DemoModesTest, AStrategyDragKeepsTheGrabbedGroundUnderThePointerAndSlidesOnAfterTheRelease) {
    for (const float momentum : {1.0f, 0.0f}) {
        SCOPED_TRACE("DragMomentum " + std::to_string(momentum));
        TearDown();
        SetUp();
        Switch(rts);
        // Set after the switch, since switching reloads the mode's parameter sets.
        rtsConfig->SetFloat("Default", "DragMomentum", momentum);
        Ticks(30);
        const Vector2 from(static_cast<float>(camera->PixelWidth()) * 0.5f,
                           static_cast<float>(camera->PixelHeight()) * 0.5f);
        const Vector2 to = from + Vector2{60, -40};
        // The first frame with a pan only takes hold of the ground; the move to the second point
        // is what drags it.
        custom->OnPan(from);
        Tick();
        Vector3 grabbed;
        ASSERT_TRUE(DemoModeSteps::ScreenToPlane(*camera, {from.x, from.y, 0}, rts->LookAt().y, grabbed));
        custom->OnPan(to);
        Tick();
        Vector3 under;
        // The camera has moved since the grab, so the new pointer position must now meet the same
        // world point. Both rays are cut with the plane at the look-at height.
        ASSERT_TRUE(DemoModeSteps::ScreenToPlane(*camera, {to.x, to.y, 0}, rts->LookAt().y, under));
        EXPECT_LT(Vector3::Distance(grabbed, under), 0.01f);
        // Released: the custom source keeps its slots, so the pan is cleared by hand.
        InputManager::Instance()->GetInput(DunorGame::InputSystem::InputType::Pan).Valid = false;
        const Vector3 released = rts->LookAt();
        Tick();
        const float slid = Vector3::Distance(released, rts->LookAt());
        // Without momentum the point may not move at all, hence the exact zero.
        if (momentum > 0)
            EXPECT_GT(slid, 0.01f);
        else
            EXPECT_EQ(slid, 0);
        // Four seconds for the slide to fade before the point is checked for rest.
        Ticks(200);
        const Vector3 rest = rts->LookAt();
        Tick();
        EXPECT_LT(Vector3::Distance(rest, rts->LookAt()), 1e-4f) << "the slide dies away";
    }
}

}  // namespace
}  // namespace camera_test
