/*
 * Holds two independent pieces of the arena: a health pack that a human uses up by touching it,
 * and a spawner that copies enemy templates. The spawner's public calls all end in Spawn, which
 * checks the template, places the copy and gives it a numbered name. Waves come either from a
 * direct SpawnWave call or from a countdown in Update that runs while spawnHell is set.
 */
#include "game/demo/enemies/MedKit.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/characters/human/Human.h"
#include "game/characters/player/SoundManager.h"

namespace DunorGame::Demo {

void MedKit::OnTriggerEnter(engine::Collider* other) {
    if (taken_ || !other) return;
    // The collider may sit on a child of the character, so the search goes up through the parents.
    auto* human = other->GetComponentInParent<Character::Human>();
    // The human decides whether the health is accepted; on a refusal the pack stays untouched and
    // can be tried again on a later entry.
    if (!human || !human->OnHealthPickUp(HP)) return;
    // Set before the pack is destroyed, so a second collider entering in the meantime cannot draw
    // health from it again.
    taken_ = true;
    if (auto* sounds = Character::CharacterController::SoundManager::Instance())
        sounds->PlayHealthPickUp(human->AudioSource.Get());
    engine::Log::Info(
        "MedKit: " + human->GetName() + " took " + std::to_string(static_cast<int>(HP)) + " health", this);
    engine::Destroy(GetGameObject());
}

void MedKit::Register(engine::TypeRegistry& r) {
    r.Type<MedKit>("DunorGame.Demo.MedKit").Base<engine::Behaviour>().Field("HP", &MedKit::HP);
}

void ZombieSpawner::Awake() {
    instance_ = this;
}

void ZombieSpawner::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
}

void ZombieSpawner::Update() {
    if (!spawnHell) {
        // Switching the flood off clears the countdown, so switching it on again brings a wave on
        // the next Update instead of after the rest of the old interval.
        hellTimer_ = 0;
        return;
    }
    hellTimer_ -= engine::Time::DeltaTime();
    if (hellTimer_ > 0) return;
    // The interval restarts in full and the overshoot is dropped: a timer at -0.04 becomes 4, not
    // 3.96. A long frame thus gives one wave, not several.
    hellTimer_ = HellInterval;
    SpawnWave();
}

// Returns null when there is no template or the copy fails, so callers must check the result
// before using it.
engine::GameObject* ZombieSpawner::Spawn(engine::GameObject* prefab, const engine::Vector3& at) {
    if (!prefab) {
        engine::Log::Warning("ZombieSpawner: no template to copy", this);
        return nullptr;
    }
    engine::GameObject* go = engine::Runtime::Get().Instantiate(prefab, at, engine::Quaternion::Identity());
    // Zombies and worms share one running number, so a zombie made first and a worm made second
    // end in -1 and -2. A failed copy uses up no number.
    if (go) go->SetName(prefab->GetName() + "-" + std::to_string(++spawned_));
    return go;
}

engine::GameObject* ZombieSpawner::SpawnZombie() {
    return SpawnZombie(GetTransform()->Position());
}

engine::GameObject* ZombieSpawner::SpawnZombie(const engine::Vector3& at) {
    return Spawn(ZombiePrefab.Get(), at);
}

engine::GameObject* ZombieSpawner::SpawnWorm() {
    return SpawnWorm(GetTransform()->Position());
}

engine::GameObject* ZombieSpawner::SpawnWorm(const engine::Vector3& at) {
    return Spawn(WormPrefab.Get(), at);
}

void ZombieSpawner::SpawnWave() {
    // Side by side, so the two do not start inside each other.
    const engine::Vector3 p = GetTransform()->Position();
    // Offset to either side of the spawner along its own right axis. The two calls are
    // independent: a missing zombie template logs a warning and the worm still comes.
    SpawnZombie(p + GetTransform()->Right());
    SpawnWorm(p - GetTransform()->Right());
}

void ZombieSpawner::Register(engine::TypeRegistry& r) {
    r.Type<ZombieSpawner>("DunorGame.Demo.ZombieSpawner")
        .Base<engine::Behaviour>()
        .Field("ZombiePrefab", &ZombieSpawner::ZombiePrefab)
        .Field("WormPrefab", &ZombieSpawner::WormPrefab)
        .Field("spawnHell", &ZombieSpawner::spawnHell)
        .Method("SpawnWave", &ZombieSpawner::SpawnWave)
        .Method("ToggleHell", &ZombieSpawner::ToggleHell);
}

}  // namespace DunorGame::Demo
