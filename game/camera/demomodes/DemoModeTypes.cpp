/*
 * Registers the demo camera modes by calling each class's own Register, so a further mode needs
 * its include and its call here.
 */
#include "game/camera/demomodes/DemoModeTypes.h"

#include "engine/core/Reflect.h"
#include "game/camera/demomodes/FPSCameraMode.h"
#include "game/camera/demomodes/OrbitCameraMode.h"
#include "game/camera/demomodes/RPGCameraMode.h"
#include "game/camera/demomodes/RTSCameraMode.h"

namespace DunorGame::CameraSystem {

void RegisterCameraDemoModeTypes(engine::TypeRegistry& r) {
    RTSCameraMode::Register(r);
    OrbitCameraMode::Register(r);
    RPGCameraMode::Register(r);
    FPSCameraMode::Register(r);
}

}  // namespace DunorGame::CameraSystem
