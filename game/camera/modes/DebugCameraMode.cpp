/*
 * Flies the camera freely with keys and mouse, and switches the manager between this mode and the
 * one that was active before. PostUpdate turns the angles rotX and rotY, moves the camera, then
 * writes the angles back as its direction. The mode to return to is kept in a file-level
 * reference, so the static toggle can find it on the next call.
 */
#include "game/camera/modes/DebugCameraMode.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/camera/config/ConfigClasses.h"
#include "game/camera/manager/CameraManager.h"
#include "game/camera/utils/CursorLocking.h"
#include "game/camera/utils/Math.h"

namespace DunorGame::CameraSystem {

using engine::Input;
using engine::KeyCode;
using engine::Vector3;

namespace {
// The mode the debug camera was entered from.
engine::Ref<CameraMode> modeBeforeDebug;
}  // namespace

// A missing configuration or value reads as 0, so an absent speed simply stops that motion.
float DebugCameraMode::Param(const char* name) const {
    const Config* c = config.Get();
    return c && c->IsFloat(name) ? c->GetFloat(name) : 0.0f;
}

void DebugCameraMode::Init() {
    CameraMode::Init();
    if (engine::Camera* camera = KandroCamera.Get()) camera->GetTransform()->LookAt(cameraTarget);
    config = GetComponent<DebugConfig>();
}

void DebugCameraMode::OnActivate() {
    if (Target) cameraTarget = Target->Position();
    // Zero input turns nothing but loads rotX and rotY from the camera's direction. PostUpdate
    // applies these angles even while the cursor is unlocked, so without this the view would snap
    // to old ones.
    RotateCamera({});
}

void DebugCameraMode::PostUpdate() {
    engine::Camera* camera = KandroCamera.Get();
    if (!camera) return;
    // Without a configuration Param would return 0, so the camera keeps its own field of view.
    if (config) camera->fieldOfView = Param("FOV");
    if (CursorLocking::IsLocked) RotateCamera({Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")});
    // The move still uses the direction from before this frame's turn, which is applied below.
    MoveCamera();
    Vector3 forward;
    Math::ToCartesian(rotX, rotY, forward);
    camera->GetTransform()->SetForward(forward);
}

void DebugCameraMode::RotateCamera(const engine::Vector2& v) {
    const engine::Camera* camera = KandroCamera.Get();
    if (!camera) return;
    Math::ToSpherical(camera->GetTransform()->Forward(), rotX, rotY);
    // The factor scales the axis down to radians: a speed of 5 and an axis value of 2 turn by 0.1.
    rotY += Param("RotationSpeedY") * v.y * 0.01f;
    rotX += Param("RotationSpeedX") * v.x * 0.01f;
}

void DebugCameraMode::MoveCamera() {
    engine::Camera* camera = KandroCamera.Get();
    if (!camera) return;
    engine::Transform* t = camera->GetTransform();
    Vector3 dir;
    if (Input::GetKey(KeyCode::W)) dir += t->Forward();
    if (Input::GetKey(KeyCode::S)) dir -= t->Forward();
    if (Input::GetKey(KeyCode::A)) dir -= t->Right();
    if (Input::GetKey(KeyCode::D)) dir += t->Right();
    // Normalised, so that a diagonal is no faster than a straight line.
    dir = dir.Normalized();
    // With the factor of 10, a MoveSpeed of 2 means 20 units per second.
    t->SetPosition(t->Position() + dir * Param("MoveSpeed") * engine::Time::DeltaTime() * 10);
}

// True means that a switch was requested in either direction, not that the debug camera is now on.
bool DebugCameraMode::ToggleDebugCamera() {
    // A scene without a game camera gets none made by the key.
    if (!CameraManager::HasInstance()) return false;
    CameraManager* manager = CameraManager::Instance();
    CameraMode* debug = manager->RegisteredMode(CameraSystem::Type::Debug);
    if (!debug) {
        engine::Log::Warning("DebugCamera: the scene has no debug camera mode", manager);
        return false;
    }
    if (manager->GetCameraMode() != debug) {
        // Has to be stored before SetMode replaces the active mode.
        modeBeforeDebug = manager->GetCameraMode();
        manager->SetMode(debug, true);
        engine::Log::Info("DebugCamera: on (W A S D to move; lock the cursor to look)", manager);
        return true;
    }
    CameraMode* back = modeBeforeDebug.Get();
    if (!back) back = manager->ActivateModeOnStart.Get();
    // With neither a remembered mode nor a start mode, back is null here, and the log reports it
    // as no mode.
    manager->SetMode(back, true);
    engine::Log::Info("DebugCamera: off, back to " + (back ? back->GetName() : std::string("no mode")),
                      manager);
    return true;
}

void DebugCameraMode::Register(engine::TypeRegistry& r) {
    r.Type<DebugCameraMode>("DunorGame.CameraSystem.DebugCameraMode").Base<CameraMode>();
}

}  // namespace DunorGame::CameraSystem
