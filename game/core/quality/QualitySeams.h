#pragma once

#include <functional>
#include <string>

namespace engine {
class Camera;
class Material;
class Renderer;
}  // namespace engine

namespace DunorGame::GlobalComponent {

// The player's skin as the quality manager switches it.
struct PlayerSkinView {
    engine::Renderer* renderer = nullptr;
    engine::Material* lowMaterial = nullptr;
    engine::Material* highMaterial = nullptr;
};

// What the core sends to the analytics manager.
class IAnalyticsEvents {
  public:
    virtual ~IAnalyticsEvents() = default;
    virtual void SendIntEvent(const std::string& eventName, const std::string& valueName, int value) = 0;
    virtual void SendEvent(const std::string& eventName) = 0;
};

// How quality and the first-run check reach the camera, player, traffic and analytics subsystems,
// which are built on top of the core. Each of those fills its hook when it registers its types; a
// hook looks its service up at the moment it is called, so nothing here outlives a scene. An empty
// hook, or one that answers null or false, means the service is absent and the step is skipped.
struct QualitySeams {
    // The camera manager's game camera; null without a camera manager.
    static inline std::function<engine::Camera*()> GameCamera;
    // Fills the view and answers true when the scene has a player with a skin; never throws.
    static inline std::function<bool(PlayerSkinView&)> PlayerSkin;
    // Set the traffic manager's limits. They may throw when there is no traffic manager.
    static inline std::function<void(int)> SetTrafficMaxCountVehicles;
    static inline std::function<void(int)> SetTrafficMaxCountPedestrians;
    // Refreshes the traffic density slider of the settings screen from the stored pedestrian count.
    static inline std::function<void()> TrafficSliderUpdteValue;
    // The analytics manager, or null when none exists.
    static inline std::function<IAnalyticsEvents*()> AnalyticsManager;

    // Empties every hook (tests).
    static void Reset() {
        GameCamera = nullptr;
        PlayerSkin = nullptr;
        SetTrafficMaxCountVehicles = nullptr;
        SetTrafficMaxCountPedestrians = nullptr;
        TrafficSliderUpdteValue = nullptr;
        AnalyticsManager = nullptr;
    }
};

}  // namespace DunorGame::GlobalComponent
