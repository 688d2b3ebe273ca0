#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/input/KeyCode.h"

namespace DunorGame::GlobalComponent {

// The developers' free camera key: F9 (ToggleKey) switches the game camera to its debug mode (W A S D
// to fly, the mouse to look while the cursor is locked) and back. The camera system installs the
// switch; a scene without one only logs the key.
class DebugFlyCamera : public engine::Behaviour {
  public:
    engine::KeyCode ToggleKey = engine::KeyCode::F9;

    // Installed by the camera system; true when the camera switched.
    static inline std::function<bool()> ToggleDebugCamera;

    void Update() override;

    static void Register(engine::TypeRegistry& registry);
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
