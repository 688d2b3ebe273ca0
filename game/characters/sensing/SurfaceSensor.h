/*
 * Extends the trigger-based water sensor with a downward ray, so a height is also known for
 * surfaces the sensor has not touched yet.
 */
#pragma once

#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collision.h"
#include "game/characters/sensing/WaterSensor.h"

namespace DunorGame::Character {

// A water sensor that also looks straight down every physics step for ground and water below.
class SurfaceSensor : public WaterSensor {
  public:
    bool PSS_DebugLog = false;
    // Needs the water layer as well as the ground layers, or the ray reports no water below.
    engine::LayerMask SurfaceLayerMask;
    engine::Vector3 TransformPositionOffset;
    // Measured from the offset origin, not from the transform itself.
    float CheckingRayLenght = 3;

    void Awake() override;
    void FixedUpdate() override;
    void CheckSurface() override;

    // Holds the last ground found, so it is current only while AboveGround() is true.
    float CurrGroundSurfaceHeight() const { return groundHeight; }
    const SurfaceStatePack& CurrSurfaceStatePack() const { return currSurfaceStatePack; }
    bool AboveGround() const { return currSurfaceStatePack.AboveGround; }

    static void Register(engine::TypeRegistry& registry);

  protected:
    std::vector<engine::RaycastHit> surfaceRaycastHits;
    float groundHeight = defaultSurfaceHeight;
};

}  // namespace DunorGame::Character
