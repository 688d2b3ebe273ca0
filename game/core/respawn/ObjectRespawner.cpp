/*
 * Brings one pooled object to this point on activation and times its return after a loss. OnEnable
 * spawns when nothing is out and Due agrees, then reparents and activates whatever object is held.
 * The pool calls OnBeforeReturn as the object goes back, which restarts the clock only for a real
 * loss and frees the point for the next spawn. No timer runs here: an expired wait is noticed at
 * the next activation.
 */
#include "game/core/respawn/ObjectRespawner.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/respawn/RespawnSeams.h"

namespace DunorGame::GlobalComponent {

void ObjectRespawner::Awake() {
    SetUp();
}

void ObjectRespawner::SetUp() {
    // Awake and OnEnable both come here, so the flag keeps a later activation from destroying
    // another child or resetting the clock.
    if (awaked) return;
    engine::Transform* t = GetTransform();
    if (t->ChildCount() > 0) engine::Destroy(t->GetChild(0)->GetGameObject());
    // With RespawnTime 60 and a first activation at game time 5 this stores -55, and Due then sees
    // the full 60 seconds elapsed.
    lostControllTime = engine::Time::GameTime() - RespawnTime;
    awaked = true;
}

void ObjectRespawner::OnEnable() {
    SetUp();
    if (!controlledObject && Due()) Spawn();
    engine::GameObject* object = controlledObject.Get();
    if (!object) return;
    object->GetTransform()->SetParent(GetTransform()->Parent(), true);
    object->SetActive(true);
}

bool ObjectRespawner::Due() const {
    // A millisecond of slack: "now - RespawnTime + RespawnTime" in floats can land just past now, and the
    // first activation must spawn at once.
    constexpr float kSlack = 1e-3f;
    return engine::Time::GameTime() - lostControllTime >= RespawnTime - kSlack;
}

void ObjectRespawner::Spawn() {
    engine::GameObject* prefab = ObjectPrefab.Get();
    if (!prefab) return;
    PoolManager* pool = PoolManager::Instance();
    const engine::Transform* t = GetTransform();
    engine::GameObject* object = pool->GetFromPool(prefab, t->Position(), t->Rotation());
    if (!object) return;  // the pool is full: next activation
    controlledObject = object;
    // Cleared so that a missing or throwing hook leaves null here, which OnBeforeReturn reads as
    // no loss, not the previous object's component.
    remembered_ = nullptr;
    // Registered first: a set-up that fails must not leave the point waiting for a return it never hears of.
    pool->AddBeforeReturnEvent(object, PoolManager::PoolEvent(this, &ObjectRespawner::OnBeforeReturn));
    try {
        if (ObjectType == RespawnedObjectType::Pickup) {
            if (RespawnSeams::FindPickUp) remembered_ = RespawnSeams::FindPickUp(object);
        } else if (RespawnSeams::SetUpEntity) {
            remembered_ = RespawnSeams::SetUpEntity(object, SpawnGuardNpc);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(e.what(), this);
    }
}

void ObjectRespawner::OnBeforeReturn(engine::GameObject*) {
    engine::Component* what = remembered_.Get();
    bool lost = false;
    if (ObjectType == RespawnedObjectType::Pickup)
        lost = what && RespawnSeams::PickupWasTaked && RespawnSeams::PickupWasTaked(what);
    else
        lost = what && RespawnSeams::EntityWasKilled && RespawnSeams::EntityWasKilled(what);
    // An object merely cleared away keeps the old time, so it can come back at the next activation
    // without a fresh wait.
    if (lost) lostControllTime = engine::Time::GameTime();
    controlledObject = nullptr;
}

void ObjectRespawner::Register(engine::TypeRegistry& r) {
    r.Enum<RespawnedObjectType>(
        "DunorGame.GlobalComponent.RespawnedObjectType",
        {{"Entity", RespawnedObjectType::Entity}, {"Pickup", RespawnedObjectType::Pickup}});
    r.Type<ObjectRespawner>("DunorGame.GlobalComponent.ObjectRespawner")
        .Base<engine::Behaviour>()
        .Field("ObjectPrefab", &ObjectRespawner::ObjectPrefab)
        .Field("ObjectType", &ObjectRespawner::ObjectType)
        .Field("RespawnTime", &ObjectRespawner::RespawnTime)
        .Field("SpawnGuardNpc", &ObjectRespawner::SpawnGuardNpc)
        .ExecutionOrder(50);
}

}  // namespace DunorGame::GlobalComponent
