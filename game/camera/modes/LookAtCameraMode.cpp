/*
 * Turns the camera on the spot towards a point over a set time and tells registered callbacks when
 * the time is up. LookAt stores the start and goal and arms targetTimeout; PostUpdate counts it
 * down and turns the camera. While a Target is set, FixedStepUpdate starts a fresh look on every
 * physics step, which replaces a look asked for from elsewhere.
 */
#include "game/camera/modes/LookAtCameraMode.h"

#include <algorithm>
#include <limits>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/camera/config/ConfigClasses.h"

namespace DunorGame::CameraSystem {

using engine::Quaternion;
using engine::Vector3;

void LookAtCameraMode::Init() {
    CameraMode::Init();
    if (engine::Camera* camera = KandroCamera.Get()) camera->GetTransform()->LookAt(cameraTarget);
    config = GetComponent<LookAtConfig>();
    targetTimeoutMax = 1;
    targetTimeout = -1;
}

void LookAtCameraMode::ApplyCurrentCamera() {
    engine::Camera* camera = KandroCamera.Get();
    if (!camera) return;
    const engine::Transform* t = camera->GetTransform();
    const Vector3 origin = t->Position();
    const Vector3 dir = t->Forward().Normalized();
    engine::RaycastHit hit;
    cameraTarget = engine::Physics::Raycast(origin, dir, hit) ? hit.point : origin + dir * 100;
    targetDistance = Vector3::Distance(origin, cameraTarget);
}

// The point `from` only gives the direction of the goal rotation; the camera is not moved there. A
// negative timeout is raised to 0, because a value below 0 means that no look runs. With 0 the
// look ends on the next PostUpdate that has a positive frame time.
void LookAtCameraMode::LookAt(const Vector3& from, const Vector3& point, float timeout) {
    oldTarget = cameraTarget;
    if (const engine::Camera* camera = KandroCamera.Get()) oldRot = camera->GetTransform()->Rotation();
    newTarget = point;
    newRot = Quaternion::LookRotation(point - from);
    timeout = std::max(timeout, 0.0f);
    targetTimeout = targetTimeoutMax = timeout;
}

void LookAtCameraMode::LookAt(const Vector3& point, float timeout) {
    const engine::Camera* camera = KandroCamera.Get();
    LookAt(camera ? camera->GetTransform()->Position() : Vector3{}, point, timeout);
}

void LookAtCameraMode::LookFrom(const Vector3& from, float timeout) {
    LookAt(from, cameraTarget, timeout);
}

void LookAtCameraMode::FixedStepUpdate() {
    if (Target) LookAt(Target->Position() + Vector3::Up(), 0.1f);
}

void LookAtCameraMode::PostUpdate() {
    engine::Camera* camera = KandroCamera.Get();
    if (!camera) return;
    engine::Transform* t = camera->GetTransform();
    const Config* c = config.Get();
    // The field of view is applied even while no look runs, so this stands ahead of the early
    // return below.
    if (c) camera->fieldOfView = c->GetFloat("FOV");
    if (targetTimeout < 0) return;
    const float dt = engine::Time::DeltaTime();
    targetTimeout -= dt;
    // A look of zero length counts as complete, which avoids a division by zero.
    const float u = targetTimeoutMax >= std::numeric_limits<float>::denorm_min()
                        ? 1 - targetTimeout / targetTimeoutMax
                        : 1.0f;
    if (!(c && c->GetBool("InterpolateTarget"))) {
        // Smoothstep, slow at both ends: u = 0.25 gives 0.1875 - 0.03125 = 0.15625.
        const float s = 3 * u * u - 2 * u * u * u;
        const Quaternion r = Quaternion::Slerp(oldRot, newRot, s);
        t->SetRotation(Quaternion::Slerp(t->Rotation(), r, dt));
    } else {
        cameraTarget = oldTarget + (newTarget - oldTarget) * std::clamp(2 * dt, 0.0f, 1.0f);
        t->LookAt(cameraTarget);
    }
    if (targetTimeout < 0) {
        // The loop runs over a copy, because a callback may register or unregister callbacks and
        // so invalidate iterators into the list.
        const auto callbacks = finishedCallback_;
        for (const auto& [id, callback] : callbacks)
            if (callback) callback();
    }
}

int LookAtCameraMode::RegisterFinishCallback(OnLookAtFinished callback) {
    finishedCallback_.emplace_back(nextCallbackId_, std::move(callback));
    return nextCallbackId_++;
}

void LookAtCameraMode::UnregisterFinishCallback(int id) {
    std::erase_if(finishedCallback_, [id](const auto& entry) { return entry.first == id; });
}

void LookAtCameraMode::Register(engine::TypeRegistry& r) {
    r.Type<LookAtCameraMode>("DunorGame.CameraSystem.LookAtCameraMode").Base<CameraMode>();
}

}  // namespace DunorGame::CameraSystem
