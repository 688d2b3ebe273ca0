/*
 * Enters the camera system's component types into the engine's one type registry, where they are
 * known by name. Each class supplies its own Register function, and the config, demo mode, effect
 * and trigger groups are entered through one function per group. The same call also connects the
 * developers' fly key to the debug camera mode.
 */
#include "game/camera/CameraTypes.h"

#include "engine/core/Reflect.h"
#include "game/camera/collision/CameraCollision.h"
#include "game/camera/collision/CollisionMarkers.h"
#include "game/camera/collision/TransparencyManager.h"
#include "game/camera/config/ConfigClasses.h"
#include "game/camera/demomodes/DemoModeTypes.h"
#include "game/camera/effects/CameraEffects.h"
#include "game/camera/manager/CameraManager.h"
#include "game/camera/modes/DeadCameraMode.h"
#include "game/camera/modes/DebugCameraMode.h"
#include "game/camera/modes/EmptyCameraMode.h"
#include "game/camera/modes/FlyCameraMode.h"
#include "game/camera/modes/LookAtCameraMode.h"
#include "game/camera/modes/ShopCameraMode.h"
#include "game/camera/modes/ThirdPersonCameraMode.h"
#include "game/camera/triggers/CameraEvent.h"
#include "game/camera/utils/CursorLocking.h"
#include "game/camera/utils/DebugDraw.h"
#include "game/core/devcamera/DebugFlyCamera.h"

namespace DunorGame::CameraSystem {

// A new camera component needs its own line here. CameraMode is entered ahead of the modes, and
// the config types ahead of everything else. The last assignment fills a static hook, so the fly
// key reaches the debug mode only after this has run.
void RegisterCameraTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    RegisterCameraConfigTypes(r);
    CameraMode::Register(r);
    CameraManager::Register(r);
    EmptyCameraMode::Register(r);
    ThirdPersonCameraMode::Register(r);
    FlyCameraMode::Register(r);
    DeadCameraMode::Register(r);
    ShopCameraMode::Register(r);
    LookAtCameraMode::Register(r);
    DebugCameraMode::Register(r);
    RegisterCameraDemoModeTypes(r);
    CameraCollision::Register(r);
    IgnoreCollision::Register(r);
    TransparentCollision::Register(r);
    TransparencyManager::Register(r);
    CursorLocking::Register(r);
    DebugDraw::Register(r);
    RegisterCameraEffectTypes(r);
    RegisterCameraTriggerTypes(r);
    // The developers' fly key on the main camera switches to the debug camera mode.
    GlobalComponent::DebugFlyCamera::ToggleDebugCamera = &DebugCameraMode::ToggleDebugCamera;
}

}  // namespace DunorGame::CameraSystem
