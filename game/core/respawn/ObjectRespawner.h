#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace DunorGame::GlobalComponent {

enum class RespawnedObjectType { Entity = 0, Pickup = 1 };

// A point in the city where a character or a pick-up stands. Each activation (the stash manager
// switches points with their sectors) brings its object from the pool, unless the object is still out
// or the respawn time since its loss has not passed.
class ObjectRespawner : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> ObjectPrefab;
    RespawnedObjectType ObjectType = RespawnedObjectType::Entity;
    // Seconds of game time after a loss.
    float RespawnTime = 60;
    bool SpawnGuardNpc = false;

    void Awake() override;
    void OnEnable() override;

    engine::GameObject* ControlledObject() const { return controlledObject.Get(); }
    float LostControllTime() const { return lostControllTime; }

    static void Register(engine::TypeRegistry& registry);

  private:
    // Once: the editor's preview child goes, and the first activation spawns at once.
    void SetUp();
    bool Due() const;
    void Spawn();
    void OnBeforeReturn(engine::GameObject* pooled);

    engine::Ref<engine::GameObject> controlledObject;
    // The spawned object's pick-up or damageable entity, for the loss check.
    engine::Ref<engine::Component> remembered_;
    float lostControllTime = 0;
    bool awaked = false;
};

}  // namespace DunorGame::GlobalComponent
