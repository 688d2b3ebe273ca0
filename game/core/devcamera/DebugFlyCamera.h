#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace DunorGame::GlobalComponent {

// Development aid until the game's cameras exist: flies the object with W/A/S/D, Q/E down and up,
// Shift to go faster, and looks around with the mouse while the right button is held.
class DebugFlyCamera : public engine::Behaviour {
  public:
    float Speed = 20.0f;
    float FastMultiplier = 4.0f;
    // Degrees per pixel of mouse movement.
    float LookSensitivity = 0.2f;

    void Start() override;
    void Update() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    float yaw_ = 0;
    float pitch_ = 0;
};

// Development aid for headless runs: moves the object along its waypoints at Speed (game time), looking
// ahead, and logs each sector it enters with what the stash has switched on. It plays only when asked
// (Requested: the app sets it for --camera-path), and then the camera follows it instead of the player;
// otherwise it does nothing.
class CameraPathFollower : public engine::Behaviour {
  public:
    std::vector<engine::Vector3> Waypoints;
    float Speed = 20.0f;
    bool Loop = true;

    static inline bool Requested = false;

    bool Playing() const { return playing_; }
    int NextWaypoint() const { return next_; }

    void Start() override;
    void Update() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    void ReportSector();

    bool playing_ = false;
    int next_ = 0;
    int lastSector_ = -2;
};

}  // namespace DunorGame::GlobalComponent
