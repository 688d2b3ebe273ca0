/*
 * Orbits a look-at point. The view is held as cameraTarget, targetDistance and the angles rotX and
 * rotY; pan, move, zoom and turn change these, or the orthographic size, and Place then turns them
 * into a camera pose. Activated derives them from the camera's present pose. Recentre only stores
 * a goal and a time, and the following updates glide there with other input ignored.
 */
#include "game/camera/demomodes/OrbitCameraMode.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Ray.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/camera/config/ConfigClasses.h"
#include "game/camera/demomodes/DemoModeSteps.h"
#include "game/camera/utils/Math.h"

namespace DunorGame::CameraSystem {

using engine::Vector2;
using engine::Vector3;
using InputSystem::InputType;
namespace S = DemoModeSteps;

namespace {
constexpr float kAheadWithoutHit = 100.0f;
constexpr float kRecentreRate = 10.0f;
constexpr float kMinDistance = 0.1f;
constexpr float kMinOrthoSize = 0.01f;
}  // namespace

void OrbitCameraMode::Activated() {
    // Negative means no re-centring is running; 0 would still count as one in UpdateView.
    interpolateTime = -1;
    panValid = false;
    const engine::Camera* camera = KandroCamera.Get();
    if (!camera) return;
    const engine::Transform* t = camera->GetTransform();
    if (Target) {
        cameraTarget = Target->Position();
    } else {
        // With no target, the orbit centre is whatever the camera looks at, or a point 100 units
        // ahead when the ray hits nothing.
        engine::RaycastHit hit;
        cameraTarget = engine::Physics::Raycast(engine::Ray(t->Position(), t->Forward()), hit)
                           ? hit.point
                           : t->Position() + t->Forward() * kAheadWithoutHit;
    }
    // The minimum keeps the camera from sitting on the point it looks at.
    targetDistance = std::max(Vector3::Distance(t->Position(), cameraTarget), kMinDistance);
    const Vector3 toTarget = cameraTarget - t->Position();
    // A camera exactly at the target has no direction towards it, so its own forward is used
    // instead.
    Math::ToSpherical(toTarget.SqrMagnitude() > 0 ? toTarget.Normalized() : t->Forward(), rotX, rotY);
}

void OrbitCameraMode::UpdateView(InputSystem::InputManager& input, engine::Camera& camera) {
    const float dt = engine::Time::DeltaTime();
    // Each frame closes a share of the remaining gap, 0.2 of it at dt 0.02, and the clamp caps the
    // share at the whole gap from dt 0.1 on. The glide ends when its time is up, not on arrival.
    if (interpolateTime >= 0) {
        // A re-centring owns the camera until it ends: no pan, zoom or turn fights it.
        cameraTarget = Vector3::Lerp(cameraTarget, newTarget, std::clamp(kRecentreRate * dt, 0.0f, 1.0f));
        interpolateTime -= dt;
        Place();
        return;
    }
    const Config* c = config.Get();
    S::UpdateFOV(c, &camera);
    // "DisablePan" covers the move input and the drag limits as well as the pan.
    if (!S::Flag(c, "DisablePan")) {
        if (const auto& pan = input.GetInput(InputType::Pan); pan.Valid) {
            Pan(pan.As<Vector2>({}));
        } else {
            // Forgets the last pointer position, so the next drag does not jump by the distance
            // between the two drags.
            panValid = false;
            if (const auto& move = input.GetInput(InputType::Move); move.Valid)
                MoveFlat(move.As<Vector2>({}));
        }
        ApplyDragLimits();
    }
    // Distance does not change the size of things in an orthographic view, so there the zoom works
    // on the orthographic size. Positive input zooms in: input 1, speed 2 and a zoom factor of 0.5
    // take 1 off.
    if (const auto& zoom = input.GetInput(InputType::Zoom); zoom.Valid && !S::Flag(c, "DisableZoom")) {
        const float a = zoom.As<float>(0.0f) * S::Float(c, "ZoomSpeed") * GetZoomFactor();
        if (camera.orthographic)
            camera.orthographicSize = std::max(camera.orthographicSize - a, kMinOrthoSize);
        else
            targetDistance = std::max(targetDistance - a, kMinDistance);
    }
    if (const auto& rotate = input.GetInput(InputType::Rotate);
        rotate.Valid && !S::Flag(c, "DisableRotation")) {
        const Vector2 v = rotate.As<Vector2>({});
        rotX += S::Float(c, "RotationSpeedX") * v.x * 0.01f;
        rotY = S::ClampPitch(rotY + S::Float(c, "RotationSpeedY") * v.y * 0.01f, S::Float(c, "RotationYMin"),
                             S::Float(c, "RotationYMax"));
    }
    // The glide starts with the next update; this frame is still placed around the old point. A
    // click that hits nothing changes nothing.
    if (input.GetInput<bool>(InputType::Reset, false)) Recentre(engine::Input::MousePosition());
    Place();
}

// On false the goal and the time are untouched. A missing "TargetInterpolation" reads as 0, which
// still gives a single gliding frame.
bool OrbitCameraMode::Recentre(const Vector2& screen) {
    const engine::Camera* camera = KandroCamera.Get();
    if (!camera) return false;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(Vector3{screen.x, screen.y, 0}), hit))
        return false;
    newTarget = hit.point;
    interpolateTime = S::Float(config.Get(), "TargetInterpolation");
    return true;
}

// Takes the pointer's position, not its movement, so the first call of a drag only records where
// it began.
void OrbitCameraMode::Pan(const Vector2& pointer) {
    const engine::Camera* camera = KandroCamera.Get();
    if (panValid && camera) {
        // World units per pixel at the look-at point, so the dragged point stays under the pointer.
        const float h = static_cast<float>(std::max(camera->PixelHeight(), 1));
        const float perPixel =
            camera->orthographic
                ? 2 * camera->orthographicSize / h
                : 2 * targetDistance * std::tan(camera->fieldOfView * 0.5f * S::kDegToRad) / h;
        const Vector2 d = pointer - lastPanPosition;
        const engine::Transform* t = camera->GetTransform();
        // Subtracted, so the scene follows the pointer: dragging right moves the look-at point
        // left. Pointer and scene keep step at a "PanSpeed" of 1.
        cameraTarget -= (t->Right() * d.x + t->Up() * d.y) * perPixel * S::Float(config.Get(), "PanSpeed");
    }
    lastPanPosition = pointer;
    panValid = true;
}

void OrbitCameraMode::MoveFlat(const Vector2& move) {
    const engine::Camera* camera = KandroCamera.Get();
    if (!camera || move.SqrMagnitude() <= 0) return;
    const engine::Transform* t = camera->GetTransform();
    // Normalized again after flattening, so a steep view, whose forward has little horizontal
    // length, moves as fast as a level one.
    const Vector3 right = Math::VectorXZ(t->Right()).Normalized();
    const Vector3 forward = Math::VectorXZ(t->Forward()).Normalized();
    // A held direction is a speed and is scaled by the frame time, unlike Pan, whose pointer
    // difference is already a distance.
    cameraTarget += (right * move.x + forward * move.y) * S::Float(config.Get(), "PanSpeed") *
                    GetZoomFactor() * engine::Time::DeltaTime();
}

void OrbitCameraMode::ApplyDragLimits() {
    const Config* c = config.Get();
    // Also guards the reads below: the flag is false without a configuration, so `c` is not null
    // past this line.
    if (!S::Flag(c, "DragLimits")) return;
    const Vector2 x = c->GetVector2("DragLimitX");
    const Vector2 y = c->GetVector2("DragLimitY");
    const Vector2 z = c->GetVector2("DragLimitZ");
    // The two ends may be given in either order, so (5, -5) limits to -5..5; std::clamp needs the
    // lower one first.
    cameraTarget.x = std::clamp(cameraTarget.x, std::min(x.x, x.y), std::max(x.x, x.y));
    cameraTarget.y = std::clamp(cameraTarget.y, std::min(y.x, y.y), std::max(y.x, y.y));
    cameraTarget.z = std::clamp(cameraTarget.z, std::min(z.x, z.y), std::max(z.x, z.y));
}

// Called on both paths of UpdateView, after the look-at point, distance and angles are final for
// the frame.
void OrbitCameraMode::Place() {
    if (engine::Camera* camera = KandroCamera.Get())
        S::PlaceBehind(*camera, cameraTarget, rotX, rotY, targetDistance);
}

void OrbitCameraMode::Register(engine::TypeRegistry& r) {
    r.Type<OrbitCameraMode>("DunorGame.CameraSystem.OrbitCameraMode").Base<CameraMode>();
}

}  // namespace DunorGame::CameraSystem
