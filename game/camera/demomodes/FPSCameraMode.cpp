/*
 * Holds the camera at the target's eye point and turns it by two stored angles. Activation and a
 * change of target both go through PlaceAtEye, which moves the camera and takes the angles from
 * the target's facing. While the activation timer is above 0 UpdateView keeps copying that facing,
 * so turning by input lasts only afterwards. targetHide records what was last applied to the body,
 * so its visibility is touched only on a change.
 */
#include "game/camera/demomodes/FPSCameraMode.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/camera/config/ConfigClasses.h"
#include "game/camera/demomodes/DemoModeSteps.h"
#include "game/camera/utils/Debug.h"
#include "game/camera/utils/Math.h"

namespace DunorGame::CameraSystem {

using engine::Vector2;
using engine::Vector3;
using InputSystem::InputType;
namespace S = DemoModeSteps;

// The offset is added along the world axes and does not turn with the target. Without a target the
// last stored point serves as the eye.
Vector3 FPSCameraMode::Eye() const {
    if (!Target) return cameraTarget;
    const Config* c = config.Get();
    const Vector3 offset = c && c->IsVector3("TargetOffset") ? c->GetVector3("TargetOffset") : Vector3{};
    return Target->Position() + offset;
}

void FPSCameraMode::LookAlongTarget() {
    engine::Camera* camera = KandroCamera.Get();
    if (!camera || !Target) return;
    camera->GetTransform()->SetForward(Target->Forward());
    // The angles are read back from the camera, so the next update, which rebuilds the direction
    // from them, continues from this view.
    Math::ToSpherical(camera->GetTransform()->Forward(), rotX, rotY);
}

void FPSCameraMode::PlaceAtEye() {
    if (!Target) return;
    cameraTarget = Target->Position();
    if (engine::Camera* camera = KandroCamera.Get()) camera->GetTransform()->SetPosition(Eye());
    LookAlongTarget();
}

void FPSCameraMode::Activated() {
    PlaceAtEye();
    // Counted down by the frame time, so this is one second.
    activateTimeout = 1;
    targetHide = false;
}

void FPSCameraMode::SetCameraTarget(engine::Transform* target) {
    // A body hidden here must not stay hidden once it is no longer the one looked out of; the new one is
    // hidden at the next update.
    if (targetHide && Target && Target.Get() != target) {
        Debug::SetVisible(Target->GetGameObject(), true, true);
        targetHide = false;
    }
    // Comes after the block above, which still needs the old Target to show its body again.
    CameraMode::SetCameraTarget(target);
    PlaceAtEye();
}

// Shows the body even if targetHide is false, so leaving the mode ends with it visible.
void FPSCameraMode::OnDeactivate() {
    if (Target) Debug::SetVisible(Target->GetGameObject(), true, true);
    targetHide = false;
}

void FPSCameraMode::UpdateView(InputSystem::InputManager& input, engine::Camera& camera) {
    // The blend into the view runs during the activation time; the body vanishes only after it.
    if (activateTimeout < 0 && Target) {
        // Read on each update, so switching "HideTarget" off during play brings the body back.
        const bool hide = S::Flag(config.Get(), "HideTarget");
        if (hide != targetHide) {
            Debug::SetVisible(Target->GetGameObject(), !hide, true);
            targetHide = hide;
        }
    }
    S::UpdateFOV(config.Get(), &camera);
    if (const auto& rotate = input.GetInput(InputType::Rotate); rotate.Valid)
        RotateCamera(rotate.As<Vector2>({}));
    Vector3 forward;
    Math::ToCartesian(rotX, rotY, forward);
    camera.GetTransform()->SetForward(forward);
    camera.GetTransform()->SetPosition(Eye());
    activateTimeout -= engine::Time::DeltaTime();
    // Runs after the input turn and overwrites its angles until the timer has run out.
    if (activateTimeout > 0) LookAlongTarget();
}

// Speed 5 and an input of 10 turn by 0.5 radians. Only the pitch is limited; the heading may run
// past a full circle.
void FPSCameraMode::RotateCamera(const Vector2& v) {
    const Config* c = config.Get();
    rotY += S::Float(c, "RotationSpeedY") * v.y * 0.01f;
    rotX += S::Float(c, "RotationSpeedX") * v.x * 0.01f;
    rotY = S::ClampPitch(rotY, S::Float(c, "RotationYMin"), S::Float(c, "RotationYMax"));
}

void FPSCameraMode::Register(engine::TypeRegistry& r) {
    r.Type<FPSCameraMode>("DunorGame.CameraSystem.FPSCameraMode").Base<CameraMode>();
}

}  // namespace DunorGame::CameraSystem
