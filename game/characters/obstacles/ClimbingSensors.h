#pragma once

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace DunorGame::Character::CharacterController {

// Two forward rays from a high and a low point of the character: both on the wall means climbing on,
// only the low one means the top is reached. A few checks of grace ride over gaps in the wall, and
// the sensors go blind for a moment after a jump off it.
class ClimbingSensors : public engine::Behaviour {
  public:
    float RaycastLength = 1;
    bool DrawDebug = false;
    engine::Ref<engine::Transform> TopPoint;
    engine::Ref<engine::Transform> BottomPoint;
    // Its forward is the rays' direction.
    engine::Ref<engine::Transform> playerTransform;
    engine::LayerMask HookLayerMask;
    bool prevHasWall = false;
    // Grace checks used since the last time the grace ran out; shared by every gap.
    int timer = 0;
    int maxNoWallTick = 10;
    bool disabled = false;
    float disableTime = 1;  // seconds
    float lastCheckTime = 0;

    // Once per wall-climb step while airborne.
    void CheckWall(bool& hasWall, bool& shouldClimbToTop);
    void DisableSensorsForJumpOffTheWall();
    void EnableSensors();

    void OnDrawGizmos() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Character::CharacterController
