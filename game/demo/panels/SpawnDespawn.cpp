/*
 * Copies a template into the scene, points the camera at the copy, and undoes both later. Spawn
 * records the camera's target and mode; Update compares that mode with the current one and calls
 * Despawn once they differ. The spawned reference is the state they share: while it is null, Spawn
 * may run and Despawn does nothing.
 */
#include "game/demo/panels/SpawnDespawn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/camera/manager/CameraManager.h"

namespace DunorGame::Demo {

using CameraSystem::CameraManager;

void SpawnDespawn::Awake() {
    instance_ = this;
}

void SpawnDespawn::OnDestroy() {
    // A later Awake may have put another object in the slot, which then has to stay.
    if (instance_.Get() == this) instance_ = nullptr;
}

void SpawnDespawn::Update() {
    if (!spawned_ || !CameraManager::HasInstance()) return;
    if (CameraManager::Instance()->GetCameraMode() != modeAtSpawn_.Get()) Despawn();
}

bool SpawnDespawn::Spawn() {
    if (spawned_) return false;
    if (!Prefab || !CameraManager::HasInstance()) {
        engine::Log::Warning("SpawnDespawn: no character template or no camera to show it", this);
        return false;
    }
    CameraManager* cameras = CameraManager::Instance();
    engine::GameObject* go = engine::Runtime::Get().Instantiate(Prefab.Get(), GetTransform()->Position(),
                                                                GetTransform()->Rotation());
    if (!go) return false;
    // The counter never goes back, so a template called Bot gives Bot-spawned-1 and, after a
    // despawn, Bot-spawned-2.
    go->SetName(Prefab->GetName() + "-spawned-" + std::to_string(++count_));
    spawned_ = go;
    // Read before SetCameraTarget below, or the copy itself would be recorded as the target to go
    // back to.
    previousTarget_ = cameras->CameraTarget;
    modeAtSpawn_ = cameras->GetCameraMode();
    cameras->SetCameraTarget(go->GetTransform());
    engine::Log::Info("SpawnDespawn: " + go->GetName() + " is the camera target", this);
    return true;
}

bool SpawnDespawn::Despawn() {
    engine::GameObject* go = spawned_.Get();
    if (!go) return false;
    spawned_ = nullptr;
    if (CameraManager::HasInstance()) {
        CameraManager* cameras = CameraManager::Instance();
        // Only a target the copy still holds goes back; one chosen since then stays.
        if (cameras->CameraTarget.Get() == go->GetTransform())
            cameras->SetCameraTarget(previousTarget_.Get());
    }
    engine::Log::Info("SpawnDespawn: " + go->GetName() + " is gone", this);
    // Destroyed last, because the target comparison and the log line above still use the object.
    engine::Destroy(go);
    return true;
}

void SpawnDespawn::Toggle() {
    if (spawned_)
        Despawn();
    else
        Spawn();
}

void SpawnDespawn::Register(engine::TypeRegistry& r) {
    r.Type<SpawnDespawn>("DunorGame.Demo.SpawnDespawn")
        .Base<engine::Behaviour>()
        .Field("Prefab", &SpawnDespawn::Prefab)
        .Method("Toggle", &SpawnDespawn::Toggle);
}

}  // namespace DunorGame::Demo
