/*
 * Circles the camera around the followed point by advancing its heading a little each frame at a
 * configured pitch. OnActivate measures the starting distance, and PostUpdate then turns, eases
 * the distance against collision and places the camera. With the Collision setting off, the
 * distance stays as OnActivate measured it.
 */
#include "game/camera/modes/DeadCameraMode.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/camera/collision/CameraCollision.h"
#include "game/camera/config/ConfigClasses.h"
#include "game/camera/modes/FollowSteps.h"
#include "game/camera/utils/Math.h"

namespace DunorGame::CameraSystem {

using engine::Vector3;

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

void DeadCameraMode::Init() {
    CameraMode::Init();
    if (engine::Camera* camera = KandroCamera.Get()) camera->GetTransform()->LookAt(cameraTarget);
    config = GetComponent<DeadConfig>();
}

void DeadCameraMode::OnActivate() {
    // The circle starts at the distance where the previous mode left the camera.
    if (engine::Camera* camera = KandroCamera.Get())
        targetDistance = Vector3::Distance(camera->GetTransform()->Position(), cameraTarget);
}

void DeadCameraMode::PostUpdate() {
    engine::Camera* camera = KandroCamera.Get();
    Config* c = config.Get();
    if (!camera || !c) return;
    engine::Transform* t = camera->GetTransform();
    const float dt = engine::Time::DeltaTime();
    camera->fieldOfView = c->GetFloat("FOV");
    // The heading continues from where the camera really points; the pitch read here is replaced
    // two steps below.
    Math::ToSpherical(t->Forward(), rotX, rotY);
    angle = c->GetFloat("RotationSpeed") * dt;
    // Angle is in degrees and its sign is flipped for rotY: 30 becomes about -0.52 radians.
    rotY = -c->GetFloat("Angle") * kDegToRad;
    rotX += angle;
    if (c->GetBool("Collision")) {
        if (CameraCollision* coll = collision.Get()) {
            float fraction = 1;
            float d = c->GetFloat("Distance");
            coll->ProcessCollision(cameraTarget, GetTargetHeadPos(), t->Forward(), c->GetFloat("Distance"),
                                   fraction, d);
            // The share s of the gap is closed per frame, with separate speeds for moving out and
            // in: at distance 10 with 4 allowed, s = 0.5 gives 7.
            const float s = targetDistance <= d ? coll->GetReturnSpeed() : coll->GetClipSpeed();
            targetDistance = (1 - s) * targetDistance + s * d;
        }
    }
    Vector3 forward;
    Math::ToCartesian(rotX, rotY, forward);
    t->SetForward(forward);
    cameraTarget = (Target ? Target->Position() : cameraTarget) + FollowSteps::OffsetPos(c, camera);
    // The position is derived from the transform's forward, so the new direction has to be set
    // first.
    t->SetPosition(cameraTarget - t->Forward() * targetDistance);
}

void DeadCameraMode::Register(engine::TypeRegistry& r) {
    r.Type<DeadCameraMode>("DunorGame.CameraSystem.DeadCameraMode").Base<CameraMode>();
}

}  // namespace DunorGame::CameraSystem
