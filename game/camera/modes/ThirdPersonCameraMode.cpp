/*
 * Keeps an orbiting camera behind a moving target. FixedStepUpdate feeds the target's position to
 * the filter, measures the walls and moves targetPos; PostUpdate then turns rotX and rotY, derives
 * cameraTarget from targetPos and places the camera. The angles are radians, with rotY the negated
 * pitch, while the pitch parameters are degrees. The two updates share targetPos, targetDistance
 * and currCollisionTargetDist, and the time since the last rotation input decides how strongly the
 * automatic turns act.
 */
#include "game/camera/modes/ThirdPersonCameraMode.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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

namespace DunorGame::CameraSystem {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using InputSystem::InputType;

namespace {
constexpr float kEpsilon = engine::Mathf::Epsilon;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Caps the horizontal distance that UpdateFollow counts for one frame, so a teleporting target
// does not produce a huge speed.
constexpr float kMaxFollowStep = 5.0f;
}  // namespace

// A missing parameter reads as 0, which switches off the terms it multiplies: without "FollowCoef"
// the yaw does not drift.
float ThirdPersonCameraMode::Param(const char* name) const {
    return FollowSteps::Param(config.Get(), name);
}

Vector3 ThirdPersonCameraMode::TargetForward() const {
    return Target ? Target->Forward() : Vector3::Forward();
}

void ThirdPersonCameraMode::Init() {
    CameraMode::Init();
    const Vector3 targetPosition = Target ? Target->Position() : cameraTarget;
    if (LerpFromLastPos) targetPos = targetPosition;
    if (engine::Camera* camera = KandroCamera.Get()) camera->GetTransform()->LookAt(cameraTarget);
    config = GetComponent<ThirdPersonConfig>();
    if (!config) engine::Log::Error("ThirdPersonCameraMode: no ThirdPersonConfig on the mode's object", this);
    targetVelocity = 0;
    lastTargetPos = targetPosition;
    // The ring is created once and kept for later calls. Setting dbgRing after Init shows nothing
    // until Init runs again.
    if (dbgRing && !debugRing) {
        debugRing = RingPrimitive::Create(3, 3, 0.1f, 50, engine::Color{1, 0, 0, 1});
        debugRing->SetActive(true);
    }
    targetFilter = InputSystem::PositionFilter(10, 1);
    targetFilter.Reset(targetPosition);
    targetFilter.AddSample(targetPosition);
    resetTimeout = 0;
    DebugDraw::Enabled = true;
}

// For the next second UpdateDir holds the view behind the target at the default pitch, whatever
// the rotation input.
void ThirdPersonCameraMode::OnActivate() {
    if (Config* c = config.Get()) c->Awake();
    SetCameraConfigMode(DefaultConfiguration);
    targetVelocity = 0;
    activateTimeout = 1;
}

void ThirdPersonCameraMode::GameUpdate() {
    CameraMode::GameUpdate();
    const Config* c = config.Get();
    const Vector2 dz = c ? c->GetVector2("DeadZone") : Vector2{};
    // With neither spring nor dead zone, the look-at point takes the filtered position every frame
    // instead of only on physics steps.
    if (Param("Spring") <= 0 && dz.SqrMagnitude() <= kEpsilon) targetPos = targetFilter.GetValue();
    UpdateTargetDummy();
}

// The sample goes in first, so that Follow works with this step's filter value. The walls are
// measured from the look-at point as the previous step left it.
void ThirdPersonCameraMode::FixedStepUpdate() {
    if (Target) targetFilter.AddSample(Target->Position());
    UpdateCollision();
    FollowSteps::Follow(targetPos, springVelocity, targetFilter.GetValue(), config.Get(), Param("Spring"),
                        KandroCamera.Get(), dbgRing ? debugRing.Get() : nullptr, engine::Time::DeltaTime());
}

// The order matters: the angles are turned first, UpdateDistance sets the cameraTarget that
// UpdateDir places the camera by, and auto-aim comes last because placing the camera would undo
// its turn. With input disabled or no input manager, the camera is not placed at all.
void ThirdPersonCameraMode::PostUpdate() {
    if (disableInput) return;
    InputSystem::InputManager* input = InputManager.Get();
    if (!input) return;
    // UpdateDir subtracts the frame time before its test, so at 0.03 s per frame one press holds
    // the view behind the target for three frames (0.07, 0.04, 0.01).
    if (input->GetInput<bool>(InputType::Reset, false)) activateTimeout = 0.1f;
    UpdateFOV();
    if (const auto& rotate = input->GetInput(InputType::Rotate); rotate.Valid)
        RotateCamera(rotate.As<Vector2>({}));
    UpdateFollow();
    UpdateDistance();
    UpdateYRotation();
    UpdateDir();
    UpdateAutoAim();
}

void ThirdPersonCameraMode::UpdateCollision() {
    const engine::Camera* camera = KandroCamera.Get();
    const Vector3 dir = camera ? camera->GetTransform()->Forward() : Vector3::Forward();
    FollowSteps::Collide(collision.Get(), targetPos + GetOffsetPos(), GetTargetHeadPos(), dir,
                         Param("Distance"), targetDistance, collisionDistance, collisionTargetDist,
                         currCollisionTargetDist, collisionTargetVelocity, engine::Time::DeltaTime());
}

// Rotate runs even for zero input: it reads the angles back from the camera's forward, which is
// how turns made by the auto-reset and auto-aim carry over into the next frame.
void ThirdPersonCameraMode::RotateCamera(const Vector2& input) {
    rotationInput = input.SqrMagnitude() > kEpsilon;
    if (rotationInput) {
        hasRotated = true;
        rotationInputTimeout = 0;
    } else {
        rotationInputTimeout += engine::Time::DeltaTime();
    }
    FollowSteps::Rotate(config.Get(), KandroCamera.Get(), input.x, input.y, rotX, rotY);
}

void ThirdPersonCameraMode::UpdateFollow() {
    const float dt = engine::Time::DeltaTime();
    const Vector2 flat{targetPos.x - lastTargetPos.x, targetPos.z - lastTargetPos.z};
    targetVelocity = dt > kEpsilon ? std::min(flat.Magnitude(), kMaxFollowStep) / dt : 0.0f;
    InputSystem::InputManager* input = InputManager.Get();
    if (!input) return;
    const auto& move = input->GetInput(InputType::Move);
    if (!move.Valid) return;
    Vector2 m = move.As<Vector2>({});
    m = m.Magnitude() > 1e-5f ? m.Normalized() : Vector2{};
    if (m.SqrMagnitude() == 0) return;
    // The sine is the sideways part of the move input: 1 for right, 0 for straight ahead. The
    // drift fades in over the first second after a rotation. Moving right at speed 5 with a
    // coefficient of 1 and a frame of 0.02 s adds 0.02 * 5 * 0.2 = 0.02 radians.
    rotX += std::clamp(rotationInputTimeout, 0.0f, 1.0f) * std::sin(std::atan2(m.x, m.y)) * dt *
            Param("FollowCoef") * targetVelocity * 0.2f;
}

Vector3 ThirdPersonCameraMode::GetOffsetPos() const {
    return FollowSteps::OffsetPos(config.Get(), KandroCamera.Get());
}

void ThirdPersonCameraMode::UpdateFOV() {
    // Without a configuration Param would give 0, so the camera keeps its field of view.
    if (engine::Camera* camera = KandroCamera.Get(); camera && config) camera->fieldOfView = Param("FOV");
}

void ThirdPersonCameraMode::UpdateDistance() {
    cameraTarget =
        FollowSteps::PulledLookAt(targetPos + GetOffsetPos(), GetTargetHeadPos(), currCollisionTargetDist);
}

// Eases the pitch to the default while the target moves and the player does not rotate. With pitch
// 30, default 20 and f = 0.1 the new pitch is 29 degrees, stored as rotY = -0.506.
void ThirdPersonCameraMode::UpdateYRotation() {
    if (rotationInput || targetVelocity <= 0.1f) return;
    const float dt = engine::Time::DeltaTime();
    const float pitch = -rotY * kRadToDeg;
    const float f = std::clamp(std::clamp(rotationInputTimeout, 0.0f, 1.0f) *
                                   std::clamp(targetVelocity * Param("AutoYRotation") * dt, 0.0f, 1.0f),
                               0.0f, 1.0f);
    rotY = -(pitch + (Param("DefaultYRotation") - pitch) * f) * kDegToRad;
}

void ThirdPersonCameraMode::UpdateDir() {
    activateTimeout -= engine::Time::DeltaTime();
    if (activateTimeout > 0) {
        rotY = -Param("DefaultYRotation") * kDegToRad;
        const Vector3 f = TargetForward();
        rotX = std::atan2(f.x, f.z);
    }
    Vector3 dir;
    Math::ToCartesian(rotX, rotY, dir);
    UpdateAutoReset(dir);
    FollowSteps::Place(KandroCamera.Get(), dir, cameraTarget, targetDistance);
    // Set only after UpdateFollow has used the old value to measure this frame's speed.
    lastTargetPos = targetPos;
}

void ThirdPersonCameraMode::UpdateAutoReset(Vector3& dir) {
    if (!AutoReset) return;
    resetTimeout -= engine::Time::DeltaTime();
    // Held at its full length until 0.1 s after the last rotation input, so the countdown starts
    // only then.
    if (rotationInputTimeout < 0.1f) resetTimeout = AutoResetTimeout;
    if (resetTimeout >= 0 || !hasRotated) return;
    const Vector3 f = TargetForward();
    const float h = std::atan2(f.x, f.z);
    const float v = -Param("DefaultYRotation") * kDegToRad;
    // Once both angles are within 0.1 radians of the goal the reset is done, and it stays off
    // until the player rotates again.
    if (std::fabs(h - rotX) < 0.1f && std::fabs(v - rotY) < 0.1f) hasRotated = false;
    Vector3 goal;
    Math::ToCartesian(h, v, goal);
    // At speed 1 and a frame of 0.02 s this turns a fifth of the remaining arc. Only `dir` changes
    // here, not rotX and rotY.
    const float t = engine::Time::DeltaTime() * AutoResetSpeed * 10;
    dir = Quaternion::Slerp(Quaternion::Identity(), Quaternion::FromToRotation(dir, goal), t) * dir;
}

void ThirdPersonCameraMode::UpdateAutoAim() {
    const AutoAimState aim = AutoAimSource ? AutoAimSource() : AutoAimState{};
    if (!aim.UseAutoAim) return;
    if (aim.AutoAimTarget && !aim.AutoAimTarget->GetGameObject()->ActiveInHierarchy()) return;
    InputSystem::InputManager* input = InputManager.Get();
    const bool aiming = input && input->GetInput<bool>(InputType::Aim, false);
    // After AutoAimDuration seconds of turning, the help stays off until the player stops aiming
    // or the target is gone; that frame only clears the state.
    if (currentAutoAimPerformed) {
        if (aiming && aim.AutoAimTarget) return;
        currentAutoAimDuration = 0;
        currentAutoAimPerformed = false;
        return;
    }
    engine::Camera* camera = KandroCamera.Get();
    if (!aiming || !aim.AutoAimTarget || !camera) return;
    engine::Transform* t = camera->GetTransform();
    const float dt = engine::Time::DeltaTime();
    const Vector3 f = t->Forward();
    const Vector3 toTarget = aim.AutoAimTarget->Position() - t->Position();
    const Vector3 turned = f + (toTarget - f) * std::clamp(AutoAimSensitivity * dt, 0.0f, 1.0f);
    // A vector of almost no length has no usable direction, so the camera then keeps its own.
    if (turned.SqrMagnitude() > kEpsilon) t->SetForward(turned.Normalized());
    currentAutoAimDuration += dt;
    if (currentAutoAimDuration >= AutoAimDuration) currentAutoAimPerformed = true;
}

void ThirdPersonCameraMode::ReportFollow() {
    const engine::Camera* camera = KandroCamera.Get();
    if (!camera || !Target) {
        engine::Log::Warning("ThirdPersonCamera: nothing to report without a camera and a target", this);
        return;
    }
    const Vector3 t = Target->Position();
    const Vector3 c = camera->GetTransform()->Position();
    const Vector3 toLookAt = cameraTarget - c;
    // The cosine of the angle between the view and the look-at point: 1 is straight at it, 0 at
    // right angles. A camera exactly on the point counts as 1.
    const float facing = toLookAt.SqrMagnitude() > 0
                             ? Vector3::Dot(toLookAt.Normalized(), camera->GetTransform()->Forward())
                             : 1.0f;
    engine::Log::Info(
        engine::Format("ThirdPersonCamera: target {0} at ({1:F1}, {2:F1}, {3:F1}), camera at "
                       "({4:F1}, {5:F1}, {6:F1}), {7:F2} from the look-at point, which is {8:F2} "
                       "from the target; facing it {9:F2}",
                       Target->GetGameObject()->GetName(), t.x, t.y, t.z, c.x, c.y, c.z, toLookAt.Magnitude(),
                       (cameraTarget - t).Magnitude(), facing),
        this);
}

void ThirdPersonCameraMode::Register(engine::TypeRegistry& r) {
    r.Type<ThirdPersonCameraMode>("DunorGame.CameraSystem.ThirdPersonCameraMode")
        .Base<CameraMode>()
        .Field("AutoResetTimeout", &ThirdPersonCameraMode::AutoResetTimeout)
        .Field("AutoResetSpeed", &ThirdPersonCameraMode::AutoResetSpeed)
        .Field("AutoReset", &ThirdPersonCameraMode::AutoReset)
        .Field("LerpFromLastPos", &ThirdPersonCameraMode::LerpFromLastPos)
        .Field("dbgRing", &ThirdPersonCameraMode::dbgRing)
        .Field("AutoAimSensitivity", &ThirdPersonCameraMode::AutoAimSensitivity)
        .Field("AutoAimDuration", &ThirdPersonCameraMode::AutoAimDuration)
        .Method("ReportFollow", &ThirdPersonCameraMode::ReportFollow);
}

}  // namespace DunorGame::CameraSystem
