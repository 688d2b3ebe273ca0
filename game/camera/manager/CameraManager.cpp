/*
 * Keeps a registry of camera modes, runs one of them per frame and smooths the change between two.
 * Awake registers the modes and starts the first; SetMode swaps them and stores the pose on screen
 * as the start of a blend. Update refreshes input before the mode reads it. LateUpdate then runs
 * the mode's late step, the blend and the camera effects in that order, since each builds on the
 * camera pose left by the one before.
 */
#include "game/camera/manager/CameraManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "game/camera/collision/CameraCollision.h"
#include "game/camera/utils/CameraInstance.h"
#include "game/camera/utils/Math.h"
#include "game/input/manager/InputManager.h"

namespace DunorGame::CameraSystem {

using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();

// Degrees between two rotations, 0 when they are practically equal.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    const float dot = std::fabs(Quaternion::Dot(a, b));
    // This cut-off equals about 0.16 degrees, so smaller differences count as none. Interpolate
    // relies on it: its limit of 0.001 degrees is met as soon as the angle falls below 0.16.
    if (dot > 0.999999f) return 0;
    // The dot product is the cosine of half the angle, hence the factor 2; 57.29578 converts
    // radians to degrees.
    return 2 * std::acos(std::min(dot, 1.0f)) * 57.29578f;
}

// target - current wrapped to the shortest signed angle, degrees.
float ShortestDelta(float current, float target) {
    // The result lies above -180 and up to 180. From 350 to 10 the difference is -340, which
    // becomes 20; from 10 to 350 it is 340, which becomes -20.
    float d = std::fmod(target - current, 360.0f);
    if (d < 0) d += 360;
    if (d > 180) d -= 360;
    return d;
}
}  // namespace

// Only the pose is copied. Velocities and timeout start at zero and speedRatio at 1, so assigning
// a new snapshot also restarts the blend's clock.
CameraManager::CameraTransform::CameraTransform(const engine::Camera& camera)
    : pos(camera.GetTransform()->Position()),
      rot(camera.GetTransform()->Rotation()),
      fov(camera.fieldOfView) {}

bool CameraManager::CameraTransform::Interpolate(engine::Camera& cam, float speed, float timeMax) {
    const float dt = engine::Time::DeltaTime();
    engine::Transform* t = cam.GetTransform();
    // Despite its name, speed is used as a smoothing time, so a smaller value blends faster.
    // speedRatio was computed in the previous step.
    const float s = speed * speedRatio;
    // The target is read before the camera is overwritten below. The mode has to set its own pose
    // again before the next step, or the blend would chase its own output.
    const Vector3 camPos = t->Position();
    const Quaternion camRot = t->Rotation();
    pos = Math::SmoothDamp(pos, camPos, posVel, s, kNoSpeedLimit, dt);

    const Vector3 current = rot.EulerAngles();
    const Vector3 target = camRot.EulerAngles();
    // Damps towards current plus the shortest delta and not towards the raw target angle. From 350
    // to 10 the goal is 370, a turn of 20 degrees instead of 340 the other way.
    const float x = Math::SmoothDamp(current.x, current.x + ShortestDelta(current.x, target.x), rotVel.x, s,
                                     kNoSpeedLimit, dt);
    const float y = Math::SmoothDamp(current.y, current.y + ShortestDelta(current.y, target.y), rotVel.y, s,
                                     kNoSpeedLimit, dt);
    const float z = Math::SmoothDamp(current.z, current.z + ShortestDelta(current.z, target.z), rotVel.z, s,
                                     kNoSpeedLimit, dt);
    // One NaN angle would spoil the rotation for all later steps, so the last good one is kept.
    if (!std::isnan(x) && !std::isnan(y) && !std::isnan(z)) rot = Quaternion::Euler(x, y, z);
    Math::CorrectRotationUp(rot);
    // The field of view uses a fixed smoothing time of 0.05, whatever the transition speed.
    fov = Math::SmoothDamp(fov, cam.fieldOfView, fovVel, 0.05f, kNoSpeedLimit, dt);

    // All three parts must have arrived. The position limit is a squared distance, so 0.001 means
    // about 0.03 units.
    const bool arrived = (pos - camPos).SqrMagnitude() < 0.001f && AngleBetween(rot, camRot) < 0.001f &&
                         std::fabs(fov - cam.fieldOfView) < 0.001f;
    // Running out of time does not end the blend; it only shrinks the smoothing time. With speed
    // 0.5 and timeMax 1, a timeout of 0.25 gives 0.375 for the next step, and from 1 on it is 0.
    timeout += dt;
    speedRatio = 1 - std::clamp(timeout / timeMax, 0.0f, 1.0f);
    t->SetPosition(pos);
    t->SetRotation(rot);
    cam.fieldOfView = fov;
    return !arrived;
}

CameraManager* CameraManager::Instance() {
    if (CameraManager* living = instance_.Get()) return living;
    CameraManager* made = CameraInstance::CreateInstance<CameraManager>("CameraManager");
    instance_ = made;
    return made;
}

// The order matters: the target and the registry must be ready before SetMode at the end, which
// hands the target to the first mode.
void CameraManager::Awake() {
    if (!CameraTarget) {
        engine::Log::Warning("Empty CameraTarget! Creating dummy one...", this);
        CameraTarget = engine::GameObject::Create("DummyTarget", GetGameObject()->GetScene())->GetTransform();
    }
    instance_ = this;
    // Emptying the registry keeps a repeated Awake from failing on its own earlier entries, and
    // clearing currMode keeps SetMode from returning early.
    cameraModes_.clear();
    currMode = nullptr;
    // An assigned camera wins, then one on this object, then the main camera.
    if (!KandroCamera) KandroCamera = GetComponent<engine::Camera>();
    if (!KandroCamera) KandroCamera = engine::Camera::Main();
    // The modes are the manager's siblings under the camera root.
    if (engine::GameObject* parent = GetGameObject()->ParentObject()) {
        for (int i = 0; i < parent->ChildObjectCount(); ++i)
            if (auto* mode = parent->ChildObject(i)->GetComponent<CameraMode>()) RegisterMode(mode);
    } else if (auto* mode = GetComponent<CameraMode>()) {
        RegisterMode(mode);
    }
    // With no previous mode there is no pose to blend from, so the first mode shows at once. An
    // empty reference equals the cleared currMode and changes nothing.
    SetMode(ActivateModeOnStart.Get(), false);
}

void CameraManager::OnDestroy() {
    // A newer manager may have taken over the reference in its Awake, and destroying the older one
    // must not clear it.
    if (instance_.Get() == this) instance_ = nullptr;
}

// Setting the current mode again does nothing, not even to the transition speed. Passing null
// turns the old mode off but leaves the blend pending, because LateUpdate stops early without a
// mode; it runs once another mode is set.
CameraMode* CameraManager::SetMode(CameraMode* cameraMode, bool FastTranslation) {
    if (cameraMode == currMode.Get()) return currMode.Get();
    this->FastTranslation = FastTranslation;
    if (CameraMode* old = currMode.Get()) {
        old->OnDeactivate();
        old->GetGameObject()->SetActive(false);
        // A change during a blend restarts it from the pose on screen.
        if (engine::Camera* camera = KandroCamera.Get()) {
            oldModeTransform_ = CameraTransform(*camera);
            transition_ = true;
        }
    }
    // Set before the new mode's calls below, so code that they run already sees it as the current
    // mode. The mode gets its target before Init, and its object is active before OnActivate and
    // Reset.
    currMode = cameraMode;
    if (!cameraMode) return nullptr;
    cameraMode->SetCameraTarget(CameraTarget.Get());
    cameraMode->Init();
    cameraMode->GetGameObject()->SetActive(true);
    cameraMode->OnActivate();
    cameraMode->Reset();
    return cameraMode;
}

void CameraManager::SetCameraTarget(engine::Transform* target) {
    // Kept here as well as passed on, because SetMode gives this target to each mode that is
    // activated later.
    CameraTarget = target;
    if (CameraMode* mode = currMode.Get()) mode->SetCameraTarget(target);
}

void CameraManager::RegisterMode(CameraMode* cameraMode) {
    const Type type = cameraMode->Type();
    // An entry whose mode no longer exists does not count as a duplicate and is replaced.
    if (auto it = cameraModes_.find(type); it != cameraModes_.end() && it->second.Get())
        throw engine::ArgumentException("CameraManager: a camera mode of kind " +
                                        std::to_string(static_cast<int>(type)) + " is already registered (" +
                                        cameraMode->GetName() + ")");
    cameraModes_[type] = cameraMode;
    // Registered modes stay inactive until SetMode switches them on.
    cameraMode->GetGameObject()->SetActive(false);
}

CameraMode* CameraManager::RegisteredMode(Type type) const {
    auto it = cameraModes_.find(type);
    // Null covers both a kind that was not registered and a mode that has since gone.
    return it == cameraModes_.end() ? nullptr : it->second.Get();
}

void CameraManager::SetDefaultConfiguration(Type cameraMode, const std::string& configuration) {
    CameraMode* mode = RegisteredMode(cameraMode);
    if (!mode)
        throw engine::ArgumentException("CameraManager: no camera mode of kind " +
                                        std::to_string(static_cast<int>(cameraMode)) + " is registered");
    mode->DefaultConfiguration = configuration;
}

int CameraManager::RegisterTransitionCallback(OnTransitionFinished callback) {
    finishedCallbak_.emplace_back(nextCallbackId_, std::move(callback));
    // Ids start at 1 and only count up, so an old id does not remove a later callback.
    return nextCallbackId_++;
}

void CameraManager::UnregisterTransitionCallback(int id) {
    std::erase_if(finishedCallbak_, [id](const auto& entry) { return entry.first == id; });
}

bool CameraManager::IsInCameraFrustrum(const Vector3& point) const {
    const engine::Camera* camera = KandroCamera.Get();
    if (!camera) return false;
    const auto planes = engine::GeometryUtility::CalculateFrustumPlanes(*camera);
    // The point is tested as a small box of PointBounds, so one just outside the edge of the view
    // can still count as inside.
    return engine::GeometryUtility::TestPlanesAABB(planes, engine::Bounds(point, PointBounds));
}

void CameraManager::ReportCamera() {
    CameraMode* mode = currMode.Get();
    engine::Camera* camera = KandroCamera.Get();
    std::string text = "CameraManager: mode " + (mode ? mode->GetName() : std::string("none"));
    if (mode) text += " (kind " + std::to_string(static_cast<int>(mode->Type())) + ")";
    text += ", " + std::to_string(cameraModes_.size()) + " registered, blend " +
            (transition_ ? "running" : "idle");
    text += ", camera " + (camera ? camera->GetName() : std::string("none"));
    text += ", target " + (CameraTarget ? CameraTarget->GetGameObject()->GetName() : std::string("none"));
    text += ", input " + std::string(InputSystem::InputManager::Instance()->IsValid ? "updated" : "idle");
    engine::Log::Info(text, this);
    CameraCollision* collision = CameraCollision::Instance();
    // The mode and camera are logged before this, so the first line appears even when the probe
    // cannot run.
    if (!camera || !mode || !collision) return;
    const Vector3 head = mode->GetTargetHeadPos();
    const Vector3 camPos = camera->GetTransform()->Position();
    const float wanted = Vector3::Distance(head, camPos);
    // Both start at the values for an unobstructed view: the whole fraction and the full wanted
    // distance.
    float fraction = 1, allowed = wanted;
    collision->ProcessCollision(head, head, (head - camPos).Normalized(), wanted, fraction, allowed);
    engine::Log::Info("CameraManager: view collision wanted " + engine::Format("{0:F2}", wanted) +
                          ", allowed " + engine::Format("{0:F2}", allowed) + ", near clip " +
                          engine::Format("{0:F2}", camera->nearClipPlane),
                      this);
}

void CameraManager::Update() {
    CameraMode* mode = currMode.Get();
    // Without an active mode the input is not refreshed from here either.
    if (!mode) return;
    InputSystem::InputManager::Instance()->GameUpdate();
    mode->GameUpdate();
}

void CameraManager::LateUpdate() {
    CameraMode* mode = currMode.Get();
    if (!mode) return;
    // The mode's late step is skipped while the frame time is zero, as during a pause.
    if (engine::Time::DeltaTime() > 0) mode->PostUpdate();
    if (transition_) {
        if (engine::Camera* camera = KandroCamera.Get())
            transition_ = oldModeTransform_.Interpolate(*camera, TransitionSpeed(), TransitionTimeMax());
        if (!transition_) {
            // Iterates over a copy, because a callback may register or unregister others, which
            // would invalidate the loop. One that is removed during the round is still called in
            // it. The flag is already false, so a callback may also start a new blend through
            // SetMode.
            const auto callbacks = finishedCallbak_;
            for (const auto& [id, callback] : callbacks)
                if (callback) callback();
        }
    }
    // Runs after the blend has written its pose, so effects are added on top of it. It is empty
    // while no effect manager has set it.
    if (EffectsPostUpdate) EffectsPostUpdate();
}

void CameraManager::FixedUpdate() {
    if (CameraMode* mode = currMode.Get()) mode->FixedStepUpdate();
}

void CameraManager::Register(engine::TypeRegistry& r) {
    r.Type<CameraManager>("DunorGame.CameraSystem.CameraManager")
        .Base<engine::Behaviour>()
        .Field("KandroCamera", &CameraManager::KandroCamera)
        .Field("NormalTransitionSpeed", &CameraManager::NormalTransitionSpeed)
        .Field("NormalTransitionTimeMax", &CameraManager::NormalTransitionTimeMax)
        .Field("FastTransitionSpeed", &CameraManager::FastTransitionSpeed)
        .Field("FastTransitionTimeMax", &CameraManager::FastTransitionTimeMax)
        .Field("ActivateModeOnStart", &CameraManager::ActivateModeOnStart)
        .Field("CameraModeOnDead", &CameraManager::CameraModeOnDead)
        .Field("CameraModeOnFly", &CameraManager::CameraModeOnFly)
        .Field("CameraTarget", &CameraManager::CameraTarget)
        .Method("ReportCamera", &CameraManager::ReportCamera)
        .ExecutionOrder(-80);
}

}  // namespace DunorGame::CameraSystem
