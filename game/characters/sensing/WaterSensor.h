#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/characters/sensing/SurfaceStatePack.h"

namespace engine {
class Collider;
}

namespace DunorGame::Character {

// Counts the water volumes (triggers on the "Water" layer, origin at the surface) that the sensor's
// trigger collider is inside, and keeps the surface height of the one entered last.
class WaterSensor : public engine::Behaviour {
  public:
    static inline int WaterLayerNumber = -1;
    static constexpr float defaultSurfaceHeight = -1000;

    bool DebugLog = false;
    engine::Ref<engine::Collider> sensorCollider;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // Checks the surface once, at once.
    virtual void Init();
    // Forgets all water.
    virtual void Reset();
    virtual void CheckSurface();

    float CurrWaterSurfaceHeight() const { return waterHeight; }
    bool InWater() const { return currSurfaceStatePack.InWater; }
    bool AboveWater() const { return currSurfaceStatePack.AboveWater; }
    int WaterTriggersCount() const { return waterTriggersCount; }

    static void Register(engine::TypeRegistry& registry);

  protected:
    static bool IsWater(const engine::Collider* collider);

    float waterHeight = defaultSurfaceHeight;
    SurfaceStatePack currSurfaceStatePack;
    int waterTriggersCount = 0;
    engine::Ref<engine::Collider> lastEnteredTrigger;
};

}  // namespace DunorGame::Character
