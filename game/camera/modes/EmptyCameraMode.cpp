/*
 * Aims the camera at the target once, in Init, and binds its configuration; it inherits the empty
 * PostUpdate, so it has no per-frame placement of its own.
 */
#include "game/camera/modes/EmptyCameraMode.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/camera/config/ConfigClasses.h"

namespace DunorGame::CameraSystem {

void EmptyCameraMode::Init() {
    CameraMode::Init();
    if (engine::Camera* camera = KandroCamera.Get()) camera->GetTransform()->LookAt(cameraTarget);
    config = GetComponent<EmptyConfig>();
}

void EmptyCameraMode::Register(engine::TypeRegistry& r) {
    r.Type<EmptyCameraMode>("DunorGame.CameraSystem.EmptyCameraMode").Base<CameraMode>();
}

}  // namespace DunorGame::CameraSystem
