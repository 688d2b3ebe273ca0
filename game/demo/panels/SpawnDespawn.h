#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace DunorGame::CameraSystem {
class CameraMode;
}

namespace DunorGame::Demo {

// Brings a character into the arena for the camera to follow, and takes it away again as soon as the
// camera mode changes (the visitor came to look at it in the mode it was spawned for).
class SpawnDespawn : public engine::Behaviour {
  public:
    // The character to copy; it appears at this object's position.
    engine::Ref<engine::GameObject> Prefab;

    static SpawnDespawn* Instance() { return instance_.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // False without a template or a camera manager, or while a copy is out already.
    bool Spawn();
    // Destroys the copy and gives the camera back the target it had before; false when none is out.
    bool Despawn();
    void Toggle();
    engine::GameObject* Spawned() const { return spawned_.Get(); }

    static void Register(engine::TypeRegistry& r);

  private:
    static inline engine::Ref<SpawnDespawn> instance_;
    engine::Ref<engine::GameObject> spawned_;
    engine::Ref<engine::Transform> previousTarget_;
    engine::Ref<CameraSystem::CameraMode> modeAtSpawn_;
    int count_ = 0;
};

}  // namespace DunorGame::Demo
