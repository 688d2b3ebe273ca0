/*
 * Keeps the quality settings in the profile and applies them to the engine. SetQuality is the
 * centre: ChangeQuality reaches it with a level's own far clip, Start with the stored pair. It can
 * change the preset, camera and player material, then passes on the traffic limits, stores level
 * and far clip, and sets the fog last. Most of the work is static and shares its state through the
 * profile, so steps that read a setting back must run after the step that stores it.
 */
#include "game/core/quality/QualityManager.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/core/profile/BaseProfile.h"
#include "game/core/profile/SystemSettingsList.h"
#include "game/core/quality/QualitySeams.h"
#include "game/core/singleton/Singleton.h"

namespace DunorGame::GlobalComponent::Quality {

namespace {

constexpr const char* kQualityLevelKey = SystemSettingsKey(SystemSettingsList::QualityLevel);
constexpr const char* kFarClipPlaneKey = SystemSettingsKey(SystemSettingsList::FarClipPlane);
constexpr const char* kCountVehiclesKey = "MaxCountVehicles";
constexpr const char* kCountPedestriansKey = "MaxCountPedestrians";
constexpr int kDefaultCount = 5;

using TheInstance = Singleton<QualityManager, SingletonRule::LastWins>;

void SetCameraFarClip(int farClip) {
    // With no camera the distance is not applied here, yet the callers still store it, so a later
    // Start can apply it.
    if (engine::Camera* camera = QualityManager::GameCamera())
        camera->farClipPlane = static_cast<float>(farClip);
}

// The traffic manager may be absent, or refuse; neither is an error.
void PassToTraffic(const std::function<void(int)>& setter, int value) {
    if (!setter) return;
    try {
        setter(value);
    } catch (...) {
    }
}

}  // namespace

QualityManager* QualityManager::Instance() {
    return &TheInstance::Require("QualityManager is not initialized");
}

bool QualityManager::HasInstance() {
    return TheInstance::Has();
}

int QualityManager::QualityLevel() {
    // A profile without a level counts as Low, which matches the default far clip of 50 below.
    return BaseProfile::ResolveValue<int>(kQualityLevelKey, LowQualityLevelIndex);
}
void QualityManager::StoreQualityLevel(int value) {
    BaseProfile::StoreValue(value, kQualityLevelKey);
}

int QualityManager::FarClipPlane() {
    return BaseProfile::ResolveValue<int>(kFarClipPlaneKey, LowQualityClipPlane);
}
void QualityManager::StoreFarClipPlane(int value) {
    BaseProfile::StoreValue(value, kFarClipPlaneKey);
}

int QualityManager::CountVehicles() {
    return BaseProfile::ResolveValue<int>(kCountVehiclesKey, kDefaultCount);
}
void QualityManager::StoreCountVehicles(int value) {
    // Only the stored number is limited: 12 is kept as 10 and 1 as 3.
    BaseProfile::StoreValue(std::clamp(value, MinCountVehicles, MaxCountVehicles), kCountVehiclesKey);
}

int QualityManager::CountPedestrians() {
    return BaseProfile::ResolveValue<int>(kCountPedestriansKey, kDefaultCount);
}
void QualityManager::StoreCountPedestrians(int value) {
    BaseProfile::StoreValue(std::clamp(value, MinCountPedestrians, MaxCountPedestrians),
                            kCountPedestriansKey);
}

engine::Camera* QualityManager::GameCamera() {
    if (QualitySeams::GameCamera) {
        // Two cases fall through to the main camera: an empty hook, and a hook that finds no game
        // camera.
        if (engine::Camera* camera = QualitySeams::GameCamera()) return camera;
    }
    return engine::Camera::Main();
}

void QualityManager::SetQuality(int level, int farClip, bool change, bool /*forceMode*/) {
    if (change) {
        engine::QualitySettings::SetQualityLevel(level);
        SetCameraFarClip(farClip);
        SwitchPlayerMaterial(level);
    }
    // Takes the level as an argument because the profile still holds the previous one here. This
    // runs even when `change` is false, so a choice that is only stored still updates the traffic
    // limits.
    ChangeTrafficDensity(level);
    StoreQualityLevel(level);
    StoreFarClipPlane(farClip);
    // Reads back the level and far clip just stored.
    if (change) ChangeFog(false);
}

int QualityManager::ClipPlaneOf(int level) {
    switch (level) {
        case LowQualityLevelIndex:
            return LowQualityClipPlane;
        case MidQualityLevelIndex:
            return MidQualityClipPlane;
        case HighQualityLevelIndex:
            return HighQualityClipPlane;
        case UltraQualityLevelIndex:
            return UltraQualityClipPlane;
        default:
            return 0;
    }
}

void QualityManager::ChangeQuality(int level, bool setNow) {
    // ClipPlaneOf answers 0 for an unknown level, which makes the condition false, so level 3
    // neither applies nor stores anything. A new level therefore needs a nonzero far clip in that
    // switch.
    if (const int farClip = ClipPlaneOf(level)) SetQuality(level, farClip, setNow, false);
}

void QualityManager::ChangeFog(bool disable) {
    // Judged by the stored level, not by the preset in force, so the level has to be stored before
    // this call.
    if (QualityLevel() == LowQualityLevelIndex || disable) {
        engine::RenderSettings::fog = false;
        return;
    }
    const int farClip = FarClipPlane();
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogMode = engine::FogMode::Linear;
    engine::RenderSettings::fogEndDistance = static_cast<float>(farClip);
    // Integer division drops the fraction: a far clip of 250 starts the fog at 62 and ends it at
    // 250.
    engine::RenderSettings::fogStartDistance = static_cast<float>(farClip / 4);
}

void QualityManager::ChangeCameraCliping(float farClip) {
    // Truncated once, so that camera, profile and fog all work from the same whole number: 333.7
    // becomes 333.
    const int value = static_cast<int>(farClip);
    SetCameraFarClip(value);
    StoreFarClipPlane(value);
    // Comes after the store because the fog's end distance is read from the profile; at the Low
    // level the fog stays off.
    ChangeFog(false);
}

void QualityManager::SetCountPedestrians(int value) {
    // Stored first, because the slider refresh that follows reads the pedestrian count from the
    // profile.
    StoreCountPedestrians(value);
    if (QualitySeams::TrafficSliderUpdteValue) QualitySeams::TrafficSliderUpdteValue();
    PassToTraffic(QualitySeams::SetTrafficMaxCountPedestrians, value);
}

void QualityManager::SetCountVehicles(int value) {
    StoreCountVehicles(value);
    if (QualitySeams::TrafficSliderUpdteValue) QualitySeams::TrafficSliderUpdteValue();
    PassToTraffic(QualitySeams::SetTrafficMaxCountVehicles, value);
}

void QualityManager::SwitchPlayerMaterial(int level) {
    // No player (a menu, the detection scene) is not an error: the step is skipped.
    PlayerSkinView skin;
    if (!QualitySeams::PlayerSkin || !QualitySeams::PlayerSkin(skin) || !skin.renderer) return;
    // Every level below 7 gets the low material; Mid, High and Ultra share the high one. A missing
    // material leaves the renderer as it was.
    engine::Material* material = level < MidQualityLevelIndex ? skin.lowMaterial : skin.highMaterial;
    if (material) skin.renderer->SetMaterial(material);
}

void QualityManager::ChangeTrafficDensity(int level) {
    if (level == LowQualityLevelIndex) {
        // Low also writes the minimum of 3 to the profile, so a later switch to a higher level
        // passes on 3 until another limit is stored.
        SetCountPedestrians(MinCountPedestrians);
        SetCountVehicles(MinCountVehicles);
    } else {
        // The other levels keep the stored limits, or 5 when none was stored, and hand them to the
        // traffic manager again.
        SetCountPedestrians(CountPedestrians());
        SetCountVehicles(CountVehicles());
    }
}

void QualityManager::Awake() {
    TheInstance::Record(this);
}

void QualityManager::Start() {
    // Uses the stored far clip instead of going through ChangeQuality, so a distance set with the
    // slider, such as 333 at Mid, is not replaced by that level's 250.
    SetQuality(QualityLevel(), FarClipPlane(), true, false);
}

void QualityManager::Register(engine::TypeRegistry& r) {
    r.Type<QualityManager>("DunorGame.GlobalComponent.Quality.QualityManager")
        .Base<engine::Behaviour>()
        .Method("ChangeCameraCliping", &QualityManager::ChangeCameraCliping)
        .StaticMethod("ChangeFog", &QualityManager::ChangeFog)
        .StaticMethod("SetCountPedestrians", &QualityManager::SetCountPedestrians)
        .StaticMethod("SetCountVehicles", &QualityManager::SetCountVehicles)
        .StaticMethod("SwitchPlayerMaterial", &QualityManager::SwitchPlayerMaterial)
        .StaticMethod("ChangeTrafficDensity", &QualityManager::ChangeTrafficDensity);
}

}  // namespace DunorGame::GlobalComponent::Quality
