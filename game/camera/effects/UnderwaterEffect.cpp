/*
 * Switches the scene's fog and the camera's background when the camera goes below a reported water
 * surface, and back when it comes up. Update compares the stored surface height with the camera's
 * height and calls Enable or Disable, which act only when the state changes.
 */
#include "game/camera/effects/UnderwaterEffect.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/camera/manager/CameraManager.h"
#include "game/core/quality/QualityManager.h"

namespace DunorGame::CameraSystem {

UnderwaterEffect* UnderwaterEffect::Instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<UnderwaterEffect>();
    return instance_.Get();
}

void UnderwaterEffect::Start() {
    if (CameraManager* manager = CameraManager::Instance()) gameCamera = manager->KandroCamera;
}

void UnderwaterEffect::Update() {
    // Repeats the lookup from Start for as long as no camera has been found.
    if (!gameCamera)
        if (CameraManager* manager = CameraManager::Instance()) gameCamera = manager->KandroCamera;
    engine::Camera* camera = gameCamera.Get();
    if (!camera) return;
    // The camera must be 0.1 below the surface. With the surface at 10, a camera at 9.8 switches
    // the effect on and one at 9.95 does not.
    if (depth >= camera->GetTransform()->Position().y + 0.1f) {
        Enable();
        return;
    }
    Disable();
    // The sensor has to report the surface again for the next dive.
    depth = kNoSurface;
}

// Update has checked the camera before calling this, so it is used without a test. The settings
// are written once per dive, so changing the fields while submerged shows only on the next one.
void UnderwaterEffect::Enable() {
    if (effectEnabled) return;
    effectEnabled = true;
    // The field sets the far end of the fog, and a quarter of it the near end: 25 gives fog from
    // 6.25 to 25.
    engine::RenderSettings::fogEndDistance = FogStartDistance;
    engine::RenderSettings::fogStartDistance = FogStartDistance * 0.25f;
    engine::RenderSettings::fogColor = FogColor;
    engine::Camera* camera = gameCamera.Get();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    // The background matches the fog, so distant geometry fades into it without a visible edge.
    camera->backgroundColor = FogColor;
    engine::Log::Info("underwater: fog on", this);
}

void UnderwaterEffect::Disable() {
    // Update calls this each frame above water, so the guard keeps it from resetting the fog over
    // and over.
    if (!effectEnabled) return;
    effectEnabled = false;
    engine::RenderSettings::fogColor = noramalColor;
    GlobalComponent::Quality::QualityManager::ChangeFog(false);
    gameCamera->clearFlags = engine::CameraClearFlags::Skybox;
    engine::Log::Info("underwater: fog off", this);
}

void UnderwaterEffect::Register(engine::TypeRegistry& r) {
    r.Type<UnderwaterEffect>("DunorGame.CameraSystem.UnderwaterEffect")
        .Base<engine::Behaviour>()
        .Field("FogColor", &UnderwaterEffect::FogColor)
        .Field("FogStartDistance", &UnderwaterEffect::FogStartDistance)
        .Field("noramalColor", &UnderwaterEffect::noramalColor);
}

}  // namespace DunorGame::CameraSystem
