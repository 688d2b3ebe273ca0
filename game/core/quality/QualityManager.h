#pragma once

#include "engine/core/Component.h"

namespace engine {
class Camera;
}

namespace DunorGame::GlobalComponent::Quality {

// The graphics settings the player or the first-run check chooses: a quality level (an index into
// the project's presets), the camera's far clip distance and the traffic limits, all kept in the
// profile. A scene that applies them carries one manager; the last one created is the instance.
class QualityManager : public engine::Behaviour {
  public:
    static constexpr int LowQualityLevelIndex = 6;
    static constexpr int MidQualityLevelIndex = 7;
    static constexpr int HighQualityLevelIndex = 8;
    static constexpr int UltraQualityLevelIndex = 9;
    static constexpr int LowQualityClipPlane = 50;
    static constexpr int MidQualityClipPlane = 250;
    static constexpr int HighQualityClipPlane = 450;
    static constexpr int UltraQualityClipPlane = 650;
    // The far-clip slider's range; the Low level's 50 lies below it.
    static constexpr int MinFarClipPlane = 100;
    static constexpr int MaxFarClipPlane = 650;
    static constexpr int MinCountVehicles = 3;
    static constexpr int MaxCountVehicles = 10;
    static constexpr int MinCountPedestrians = 3;
    static constexpr int MaxCountPedestrians = 10;

    // Throws "QualityManager is not initialized" when none is registered (a destroyed one counts as none).
    static QualityManager* Instance();
    static bool HasInstance();

    // The stored settings; reading a missing key stores and returns its default. The Store* setters
    // write the profile only.
    static int QualityLevel();
    static void StoreQualityLevel(int value);
    static int FarClipPlane();
    static void StoreFarClipPlane(int value);
    static int CountVehicles();
    // Stored as 10 above 10 and as 3 below 4.
    static void StoreCountVehicles(int value);
    static int CountPedestrians();
    static void StoreCountPedestrians(int value);

    // Applies (when `change`) and stores a level and far clip; the traffic limits follow the level
    // either way. forceMode is unused.
    static void SetQuality(int level, int farClip, bool change, bool forceMode);
    // For the four levels only, with that level's far clip; other levels change nothing.
    static void ChangeQuality(int level, bool setNow);
    // The far clip of one of the four levels; 0 for any other level.
    static int ClipPlaneOf(int level);
    // Fog off at the Low level or when asked; otherwise linear up to the stored far clip.
    static void ChangeFog(bool disable);
    // Applies and stores the truncated far clip at once.
    void ChangeCameraCliping(float farClip);
    // Store the limit (clamped) and hand it to the traffic manager as given.
    static void SetCountPedestrians(int value);
    static void SetCountVehicles(int value);
    static void SwitchPlayerMaterial(int level);
    static void ChangeTrafficDensity(int level);

    // The game camera, else the scene's main camera; null when there is neither.
    static engine::Camera* GameCamera();

    void Awake() override;
    void Start() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent::Quality
