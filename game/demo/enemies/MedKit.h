#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace DunorGame::Demo {

// A health pack on a trigger: a human who walks in and is not at full health takes it.
class MedKit : public engine::Behaviour {
  public:
    float HP = 20;

    void OnTriggerEnter(engine::Collider* other) override;
    bool Taken() const { return taken_; }

    static void Register(engine::TypeRegistry& r);

  private:
    bool taken_ = false;
};

// Makes copies of the zombie and worm templates, one at a time or a wave of both; while the flood is
// on, a wave comes every few seconds.
class ZombieSpawner : public engine::Behaviour {
  public:
    static constexpr float HellInterval = 4;

    engine::Ref<engine::GameObject> ZombiePrefab;
    engine::Ref<engine::GameObject> WormPrefab;
    bool spawnHell = false;

    static ZombieSpawner* Instance() { return instance_.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    engine::GameObject* SpawnZombie();
    engine::GameObject* SpawnZombie(const engine::Vector3& at);
    engine::GameObject* SpawnWorm();
    engine::GameObject* SpawnWorm(const engine::Vector3& at);
    void SpawnWave();
    void ToggleHell() { spawnHell = !spawnHell; }

    static void Register(engine::TypeRegistry& r);

  private:
    engine::GameObject* Spawn(engine::GameObject* prefab, const engine::Vector3& at);
    float hellTimer_ = 0;
    int spawned_ = 0;
    static inline engine::Ref<ZombieSpawner> instance_;
};

}  // namespace DunorGame::Demo
