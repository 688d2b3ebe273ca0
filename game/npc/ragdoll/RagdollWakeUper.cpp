#include "game/npc/ragdoll/RagdollWakeUper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/manager/CameraManager.h"
#include "game/characters/human/Human.h"
#include "game/characters/player/Player.h"
#include "game/core/pool/PoolManager.h"

namespace DunorGame::Enemy {

using GlobalComponent::PoolManager;

engine::GameObject* RagdollWakeUper::RagdollRoot() const {
    engine::Transform* parent = GetTransform()->Parent();
    if (parent && !parent->GetGameObject()->GetComponent<PoolManager>() &&
        !GetGameObject()->GetComponent<engine::Rigidbody>())
        return parent->GetGameObject();
    return GetGameObject();
}

void RagdollWakeUper::Init(engine::GameObject* rootObject, float, float currentHp, Character::Faction) {
    mainObject = rootObject;
    mainHitEntity = rootObject ? rootObject->GetComponent<Character::HitEntity>() : nullptr;
    auto* human = dynamic_cast<Character::Human*>(mainHitEntity.Get());
    ragDollDestroyTime = human ? human->DestroyTime : 0;
    CurrentState = RagdollState::Ragdolled;
    currentHp_ = currentHp;
    knockdownTime = engine::Time::GameTime();
    restSince_ = -1;
}

bool RagdollWakeUper::BonesRest() const {
    for (engine::Rigidbody* body : RagdollRoot()->GetComponentsInChildren<engine::Rigidbody>())
        if (body->Velocity().Magnitude() > kRestSpeed) return false;
    return true;
}

void RagdollWakeUper::FixedUpdate() {
    if (!mainObject) return;
    const float now = engine::Time::GameTime();
    if (!BonesRest()) {
        restSince_ = -1;
    } else if (restSince_ < 0) {
        restSince_ = now;
    }
    const bool rested = restSince_ >= 0 && now - restSince_ >= WakeUpFromBackAnimationLength;
    if (rested || now - knockdownTime >= ForceWakeupTime) DeInitRagdoll(false, true);
}

void RagdollWakeUper::DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent) {
    engine::GameObject* character = mainObject.Get();
    if (!character) return;
    engine::GameObject* ragdoll = RagdollRoot();
    engine::Transform* root = ragdoll->GetTransform();
    engine::Transform* hips = root->Find("metarig/hips");
    if (!hips) hips = root->Find("hips");
    engine::Vector3 at = root->Position();
    if (hips)
        at =
            mainObjectDead ? hips->Position() : engine::Vector3(hips->Position().x, at.y, hips->Position().z);
    // Upright, facing where the ragdoll root faced.
    const engine::Vector3 f = root->Forward();
    const engine::Quaternion facing = engine::Quaternion::LookRotation(engine::Vector3(f.x, 0, f.z));
    character->GetTransform()->SetPositionAndRotation(at, facing);
    Character::HitEntity* entity = mainHitEntity.Get();
    PoolManager* pool = PoolManager::HasInstance() ? PoolManager::Instance() : nullptr;
    if (mainObjectDead) {
        if (callOnDieEvent && entity) entity->OnDieEventCaller();
        if (ragDollDestroyTime > 0 && pool) pool->ReturnToPoolWithDelay(ragdoll, ragDollDestroyTime);
    } else {
        if (entity) entity->Health.Current = currentHp_;
        if (auto* human = dynamic_cast<Character::Human*>(entity)) {
            human->ClearCurrentRagdoll();
            if (dynamic_cast<Character::Player*>(human)) {
                CameraSystem::CameraManager* camera = CameraSystem::CameraManager::Instance();
                CameraSystem::CameraMode* start = camera->ActivateModeOnStart.Get();
                if (start && camera->GetCameraMode() != start) camera->SetMode(start, false);
                camera->SetCameraTarget(human->GetTransform());
                if (CameraSystem::CameraMode* mode = camera->GetCameraMode())
                    mode->SetCameraConfigMode("Default");
            }
            human->CheckReloadOnWakeUp();
        }
        character->SetActive(true);
        engine::Log::Info("got up from the ragdoll", character);
        if (pool) pool->ReturnToPool(ragdoll);
    }
    mainObject = nullptr;
    mainHitEntity = nullptr;
    if (pool && ragdoll != GetGameObject()) pool->ReturnToPool(GetGameObject());
}

void RagdollWakeUper::Register(engine::TypeRegistry& r) {
    r.Type<RagdollWakeUper>("DunorGame.Enemy.RagdollWakeUper")
        .Base<engine::Behaviour>()
        .Field("WakeUpFromBackAnimationLength", &RagdollWakeUper::WakeUpFromBackAnimationLength);
}

}  // namespace DunorGame::Enemy
