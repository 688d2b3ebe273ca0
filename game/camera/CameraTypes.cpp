#include "game/camera/CameraTypes.h"

#include "engine/core/Reflect.h"
#include "game/camera/collision/CameraCollision.h"
#include "game/camera/collision/CollisionMarkers.h"
#include "game/camera/collision/TransparencyManager.h"
#include "game/camera/config/ConfigClasses.h"
#include "game/camera/effects/CameraEffects.h"
#include "game/camera/manager/CameraManager.h"
#include "game/camera/modes/EmptyCameraMode.h"
#include "game/camera/modes/ThirdPersonCameraMode.h"
#include "game/camera/utils/CursorLocking.h"
#include "game/camera/utils/DebugDraw.h"

namespace DunorGame::CameraSystem {

void RegisterCameraTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    RegisterCameraConfigTypes(r);
    CameraMode::Register(r);
    CameraManager::Register(r);
    EmptyCameraMode::Register(r);
    ThirdPersonCameraMode::Register(r);
    CameraCollision::Register(r);
    IgnoreCollision::Register(r);
    TransparentCollision::Register(r);
    TransparencyManager::Register(r);
    CursorLocking::Register(r);
    DebugDraw::Register(r);
    RegisterCameraEffectTypes(r);
}

}  // namespace DunorGame::CameraSystem
