/*
 * Follows a flying target with a smoothed point, targetPos, and orbits the camera around it. The
 * physics step samples the target, resolves collision and moves targetPos; GameUpdate derives the
 * travel velocity from its movement; PostUpdate applies the player's rotation, computes the
 * look-at point and places the camera. The angles rotX and rotY pass through PostUpdate in order:
 * input sets them, the alignment after activation may replace them, and the automatic turn may
 * adjust them before they become a direction. The collision and spring fields carry their
 * smoothing state from one step to the next.
 */
#include "game/camera/modes/FlyCameraMode.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/collision/CameraCollision.h"
#include "game/camera/config/ConfigClasses.h"
#include "game/camera/modes/FollowSteps.h"
#include "game/camera/utils/DebugDraw.h"
#include "game/camera/utils/Math.h"
#include "game/camera/utils/RingPrimitive.h"
#include "game/input/controls/Controls.h"

namespace DunorGame::CameraSystem {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using InputSystem::InputType;

namespace {
constexpr float kEpsilon = engine::Mathf::Epsilon;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kKmhPerMs = 3.6f;
}  // namespace

float FlyCameraMode::Param(const char* name) const {
    return FollowSteps::Param(config.Get(), name);
}

float FlyCameraMode::TargetHeading() const {
    const Vector3 f = Target ? Target->Forward() : Vector3::Forward();
    // The heading is measured from the z axis towards x: a forward of (0, 0, 1) gives 0 and (1, 0,
    // 0) gives pi / 2.
    return std::atan2(f.x, f.z);
}

float FlyCameraMode::TravelPitch() const {
    return Quaternion::LookRotation(velocityFilter.GetValue()).EulerAngles().x;
}

void FlyCameraMode::Init() {
    CameraMode::Init();
    const Vector3 targetPosition = Target ? Target->Position() : cameraTarget;
    // When the flag is off, targetPos keeps its earlier value and the follow step closes the gap
    // from there.
    if (LerpFromLastPos) targetPos = targetPosition;
    if (engine::Camera* camera = KandroCamera.Get()) camera->GetTransform()->LookAt(cameraTarget);
    config = GetComponent<FlyConfig>();
    if (Config* c = config.Get()) c->Awake();
    lastTargetPos = targetPosition;
    targetVelocity = {};
    if (dbgRing && !debugRing) {
        debugRing = RingPrimitive::Create(3, 3, 0.1f, 50, engine::Color{1, 0, 0, 1});
        debugRing->SetActive(true);
    }
    targetFilter = InputSystem::PositionFilter(10, 1);
    targetFilter.Reset(targetPosition);
    velocityFilter = InputSystem::PositionFilter(10, 1);
    velocityFilter.Reset({});
    resetTimeout = 0;
    DebugDraw::Enabled = true;
}

void FlyCameraMode::OnActivate() {
    SetCameraConfigMode(DefaultConfiguration);
    // For the next second UpdateDir aligns the camera with the target's heading and travel pitch.
    activateTimeout = 1;
    targetVelocity = {};
}

void FlyCameraMode::GameUpdate() {
    CameraMode::GameUpdate();
    const Config* c = config.Get();
    const Vector2 dz = c ? c->GetVector2("DeadZone") : Vector2{};
    // With neither spring nor dead zone there is nothing to smooth, so the point is also set each
    // frame instead of just in the physics step.
    if (Param("Spring") <= 0 && dz.SqrMagnitude() <= kEpsilon && Target) targetPos = Target->Position();
    UpdateTargetDummy();
    const float dt = engine::Time::DeltaTime();
    if (dt > 0) {
        // UpdateDir stores lastTargetPos at the end of PostUpdate, so this is the movement since
        // then: 0.5 units in 0.02 seconds give 25 units per second. The check above prevents a
        // division by zero when time stands still.
        targetVelocity = (targetPos - lastTargetPos) / dt;
        velocityFilter.AddSample(targetVelocity);
    }
}

void FlyCameraMode::FixedStepUpdate() {
    if (Target) targetFilter.AddSample(Target->Position());
    // Runs before Follow, so collision is tested around the point as the previous update left it.
    UpdateCollision();
    FollowSteps::Follow(targetPos, springVelocity, targetFilter.GetValue(), config.Get(), Param("Spring"),
                        KandroCamera.Get(), dbgRing ? debugRing.Get() : nullptr, engine::Time::DeltaTime());
}

void FlyCameraMode::UpdateCollision() {
    const engine::Camera* camera = KandroCamera.Get();
    const Vector3 dir = camera ? camera->GetTransform()->Forward() : Vector3::Forward();
    // The wanted distance includes the speed pull-back that UpdateDir last computed. The
    // references passed here hold the easing state and must persist between steps.
    FollowSteps::Collide(collision.Get(), targetPos + GetOffsetPos(), GetTargetHeadPos(), dir,
                         Param("Distance") + rollbackDistance, targetDistance, collisionDistance,
                         collisionTargetDist, currCollisionTargetDist, collisionTargetVelocity,
                         engine::Time::DeltaTime());
}

void FlyCameraMode::PostUpdate() {
    // Each frame in which Reset reads true restarts a short alignment window of 0.1 seconds.
    if (InputSystem::InputManager* input = InputManager.Get();
        input && input->GetInput<bool>(InputType::Reset, false))
        activateTimeout = 0.1f;
    if (engine::Camera* camera = KandroCamera.Get(); camera && config) camera->fieldOfView = Param("FOV");
    // The order matters: UpdateDir needs the angles from RotateCamera and the look-at point from
    // UpdateDistance.
    RotateCamera();
    UpdateDistance();
    UpdateDir();
}

void FlyCameraMode::RotateCamera() {
    const float x = InputSystem::Controls::GetAxis("Horizontal_R");
    const float y = InputSystem::Controls::GetAxis("Vertical_R");
    rotationInput = x * x + y * y > kEpsilon;
    rotationInputTimeout += engine::Time::DeltaTime();
    if (rotationInput) {
        rotationInputTimeout = 0;
        // Manual input drops the turn speed to its minimum, so a later automatic turn builds up
        // from there instead of resuming fast.
        autoRotSpeed = Param("AutoTurnMinSpeed");
    }
    FollowSteps::Rotate(config.Get(), KandroCamera.Get(), x, y, rotX, rotY);
}

Vector3 FlyCameraMode::GetOffsetPos() const {
    return FollowSteps::OffsetPos(config.Get(), KandroCamera.Get());
}

void FlyCameraMode::UpdateDistance() {
    cameraTarget =
        FollowSteps::PulledLookAt(targetPos + GetOffsetPos(), GetTargetHeadPos(), currCollisionTargetDist);
}

void FlyCameraMode::UpdateDir() {
    activateTimeout -= engine::Time::DeltaTime();
    // While the window lasts, the angles RotateCamera has just computed are replaced, so the
    // player's turn does not show.
    if (activateTimeout > 0) {
        // The 0..360 Euler pitch works here through the periodicity of the spherical directions.
        rotY = -TravelPitch() * kDegToRad;
        rotX = TargetHeading();
    }
    UpdateAutoReset();
    Vector3 forward;
    Math::ToCartesian(rotX, rotY, forward);
    // Speed adds up to one more Distance: with Distance 5, SpeedRollback 0.02 and speed 20 the
    // result is 5 * 0.4 = 2. It takes effect at the next collision update.
    rollbackDistance = Param("Distance") *
                       std::clamp(Param("SpeedRollback") * velocityFilter.GetValue().Magnitude(), 0.0f, 1.0f);
    FollowSteps::Place(KandroCamera.Get(), forward, cameraTarget, targetDistance);
    // Saved last, so that the next GameUpdate measures the movement from this frame on.
    lastTargetPos = targetPos;
}

void FlyCameraMode::UpdateAutoReset() {
    const Config* c = config.Get();
    if (!c || !c->GetBool("AutoReset")) return;
    const float dt = engine::Time::DeltaTime();
    resetTimeout -= dt;
    // Input within the last 0.1 seconds refills the wait; the turn begins once it has run out.
    if (rotationInputTimeout < 0.1f) resetTimeout = Param("AutoResetTimeout");
    if (resetTimeout > 0) {
        autoCameraVelocityTurn = false;
        return;
    }
    resetTimeout = 0;
    const float v = targetVelocity.Magnitude() * kKmhPerMs;
    const float when = Param("WhenRotateSpeed");
    const float minSpeed = Param("AutoTurnMinSpeed");
    float heading = rotX;
    // Two thresholds keep the turn from flickering: with WhenRotateSpeed 20 it starts above 20
    // km/h and, once started, goes on while the speed is above 2. Below that the heading stays at
    // rotX and just the pitch is corrected.
    if (v > when || (autoCameraVelocityTurn && v > when * 0.1f)) {
        heading = std::atan2(targetVelocity.x, targetVelocity.z);
        autoCameraVelocityTurn = true;
    } else {
        autoRotSpeed = minSpeed;
        autoCameraVelocityTurn = false;
    }
    Vector3 desired;
    Math::ToCartesian(heading, -TravelPitch() * kDegToRad, desired);
    Vector3 current;
    Math::ToCartesian(rotX, rotY, current);
    const Quaternion q = Quaternion::FromToRotation(current, desired);
    // The absolute value is taken because q and -q are the same rotation. A w of 0.7071 gives
    // about 90 degrees, and angles below roughly 0.16 degrees count as 0.
    const float a =
        std::fabs(q.w) > 0.999999f ? 0.0f : 2 * std::acos(std::min(std::fabs(q.w), 1.0f)) * kRadToDeg;
    // The turn speed never falls here and grows by at most the acceleration per frame.
    const float hi = std::max(
        autoRotSpeed, std::min(autoRotSpeed * Param("AutoTurnAcceleration"), Param("AutoTurnMaxSpeed")));
    // The speed follows the remaining angle within these limits: at speed 10, acceleration 1.1,
    // maximum 90 and 60 degrees left, it becomes 11. Because hi is at least autoRotSpeed, the
    // clamp bounds stay in order.
    autoRotSpeed = std::clamp(a, autoRotSpeed, hi);
    // An angle counted as 0 takes the whole remaining rotation at once.
    const Quaternion step =
        a == 0 ? q : Quaternion::RotateTowards(Quaternion::Identity(), q, autoRotSpeed * dt);
    // The step's own angle, exact for small turns (the platform's rotation angle reads those as 0).
    const float stepAngle =
        2 * std::atan2(std::sqrt(step.x * step.x + step.y * step.y + step.z * step.z), std::fabs(step.w));
    // Once aligned, the next turn starts from the minimum speed again.
    if (stepAngle < kEpsilon) autoRotSpeed = minSpeed;
    Math::ToSpherical(step * current, rotX, rotY);
}

void FlyCameraMode::Register(engine::TypeRegistry& r) {
    r.Type<FlyCameraMode>("DunorGame.CameraSystem.FlyCameraMode")
        .Base<CameraMode>()
        .Field("LerpFromLastPos", &FlyCameraMode::LerpFromLastPos)
        .Field("dbgRing", &FlyCameraMode::dbgRing);
}

}  // namespace DunorGame::CameraSystem
