/*
 * Keeps a camera at a set distance behind a followed point, with heading and pitch held in
 * radians. The fixed step feeds the target's position through a filter into targetPos; the view
 * step then settles zoom, pitch and heading in that order, adds the configured offset to get
 * cameraTarget, and places the camera from it. Both angles are read back from the camera at each
 * view step, so whatever follows that reading has to override it or add to it.
 */
#include "game/camera/demomodes/RPGCameraMode.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/camera/config/ConfigClasses.h"
#include "game/camera/demomodes/DemoModeSteps.h"
#include "game/camera/modes/FollowSteps.h"
#include "game/camera/utils/Math.h"
#include "game/camera/utils/RingPrimitive.h"

namespace DunorGame::CameraSystem {

using engine::Vector2;
using engine::Vector3;
using InputSystem::InputType;
namespace S = DemoModeSteps;

namespace {
// Share of the outstanding zoom applied per second: at 0.02 s a frame, 20 * 0.02 takes 40% of what
// is left.
constexpr float kZoomEaseRate = 20.0f;
constexpr float kMinZoomStep = 0.01f;
constexpr float kMinOrthoSize = 0.01f;
}  // namespace

void RPGCameraMode::Init() {
    DemoCameraMode::Init();
    const Vector3 at = Target ? Target->Position() : cameraTarget;
    targetPos = at;
    targetFilter = InputSystem::PositionFilter(10, 1);
    targetFilter.Reset(at);
    targetFilter.AddSample(at);
    // A ring that already exists is kept, so a repeated Init does not make a second one.
    if (dbgRing && !debugRing) {
        debugRing = RingPrimitive::Create(3, 3, 0.1f, 50, engine::Color{1, 0, 0, 1});
        debugRing->SetActive(true);
    }
}

void RPGCameraMode::Activated() {
    const Vector3 at = Target ? Target->Position() : cameraTarget;
    targetPos = at;
    targetFilter.Reset(at);
    targetFilter.AddSample(at);
    targetDistance = std::clamp(S::Float(config.Get(), "Distance"), S::Float(config.Get(), "DistanceMin"),
                                S::Float(config.Get(), "DistanceMax"));
    targetZoom = 0;
    // Seconds for which UpdateXAngle holds the default heading even with rotation enabled, so the
    // heading the camera had before is not taken over.
    activateTimeout = 1;
}

void RPGCameraMode::GameUpdate() {
    CameraMode::GameUpdate();
    const Config* c = config.Get();
    const Vector2 dz = c ? c->GetVector2("DeadZone") : Vector2{};
    // Without a spring or a dead zone the point takes the filter's current value here, instead of
    // waiting for the next fixed step.
    if (S::Float(c, "Spring") <= 0 && dz.SqrMagnitude() <= engine::Mathf::Epsilon)
        targetPos = targetFilter.GetValue();
}

void RPGCameraMode::FixedStepUpdate() {
    if (Target) targetFilter.AddSample(Target->Position());
    const Vector3 filtered = targetFilter.GetValue();
    FollowSteps::Follow(targetPos, springVelocity, filtered, config.Get(), S::Float(config.Get(), "Spring"),
                        KandroCamera.Get(), dbgRing ? debugRing.Get() : nullptr, engine::Time::DeltaTime());
    // Height bypasses the spring and the dead zone: it is the filtered height, whatever Follow
    // made of it.
    targetPos.y = filtered.y;
}

void RPGCameraMode::UpdateView(InputSystem::InputManager& input, engine::Camera& camera) {
    S::UpdateFOV(config.Get(), &camera);
    // New input replaces what is left of an earlier zoom rather than adding to it.
    if (const auto& zoom = input.GetInput(InputType::Zoom); zoom.Valid) targetZoom = zoom.As<float>(0.0f);
    UpdateZoom();
    // Overwrites rotX as well as rotY, so the default heading and the player's turn must come
    // after it.
    UpdateYAngle();
    UpdateXAngle();
    if (const auto& rotate = input.GetInput(InputType::Rotate); rotate.Valid)
        RotateCamera(rotate.As<Vector2>({}));
    cameraTarget = targetPos + FollowSteps::OffsetPos(config.Get(), &camera);
    UpdateDir();
    activateTimeout -= engine::Time::DeltaTime();
}

void RPGCameraMode::UpdateZoom() {
    if (std::fabs(targetZoom) <= engine::Mathf::Epsilon) return;
    float step = targetZoom * kZoomEaseRate * engine::Time::DeltaTime();
    // Never more than what is left, so the zoom lands exactly and does not swing back.
    if (std::fabs(step) > std::fabs(targetZoom)) step = targetZoom;
    Zoom(step);
    // Used up even when Zoom refuses it, so a zoom made while zooming is disabled does not come
    // through later.
    targetZoom -= step;
}

void RPGCameraMode::Zoom(float amount) {
    const Config* c = config.Get();
    engine::Camera* camera = KandroCamera.Get();
    if (!camera || !S::Flag(c, "EnableZoom")) return;
    const float a = amount * S::Float(c, "ZoomSpeed");
    if (camera->orthographic) {
        const float size = camera->orthographicSize - std::max(a * GetZoomFactor(), kMinOrthoSize);
        camera->orthographicSize = std::clamp(size, S::Float(c, "OrthoMin"), S::Float(c, "OrthoMax"));
        return;
    }
    // Moving along the view: never through the look-at point, never out of the distance range.
    const float step = a * std::max(GetZoomFactor(), kMinZoomStep);
    // Both limits are raised to at least 0.01, so a configured minimum of 0 still keeps the camera
    // off the look-at point. From distance 10, a speed-scaled amount of 2 and a zoom factor of 0.5
    // give a step of 1 and a distance of 9.
    targetDistance = std::clamp(targetDistance - step, std::max(S::Float(c, "DistanceMin"), kMinZoomStep),
                                std::max(S::Float(c, "DistanceMax"), kMinZoomStep));
}

void RPGCameraMode::UpdateYAngle() {
    const Config* c = config.Get();
    const engine::Camera* camera = KandroCamera.Get();
    if (!camera) return;
    Math::ToSpherical(camera->GetTransform()->Forward(), rotX, rotY);
    const float z = std::clamp(S::ZoomFraction(c, camera, targetDistance), 0.0f, 1.0f);
    rotY = S::EasePitch(rotY, S::ZoomPitch(c, z), engine::Time::DeltaTime());
}

void RPGCameraMode::UpdateXAngle() {
    const Config* c = config.Get();
    if (S::Flag(c, "EnableRotation") && activateTimeout <= 0) return;
    rotX = -S::Float(c, "DefaultAngleX") * S::kDegToRad;
}

// Adds to the heading just settled. Until activateTimeout runs out that is the default heading
// again each frame, so turns do not accumulate before then.
void RPGCameraMode::RotateCamera(const Vector2& v) {
    if (!S::Flag(config.Get(), "EnableRotation")) return;
    rotX += S::RotationStep(config.Get(), v.x, engine::Time::DeltaTime());
}

void RPGCameraMode::UpdateDir() {
    if (engine::Camera* camera = KandroCamera.Get())
        S::PlaceBehind(*camera, cameraTarget, rotX, rotY, targetDistance);
}

void RPGCameraMode::Register(engine::TypeRegistry& r) {
    r.Type<RPGCameraMode>("DunorGame.CameraSystem.RPGCameraMode")
        .Base<CameraMode>()
        .Field("dbgRing", &RPGCameraMode::dbgRing);
}

}  // namespace DunorGame::CameraSystem
