/*
 * Plays the sound and shows the visual of a blast for the whole scene through one shared instance.
 * Emit plays a sound if the sound service exists, then takes one of two paths: with a prefab, a
 * routine borrows a pooled copy and returns it after PrefabDestructTime; without one, this object
 * moves to the spot and fires its own particle systems.
 */
#include "game/weapons/explosions/ExplosionSFX.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/sound/PointSoundManager.h"

namespace DunorGame::Character::Extras {

using GlobalComponent::PoolManager;

namespace {
// A static inside a function is created on first use, so it is ready however early an Awake asks
// for it.
engine::Ref<ExplosionSFX>& Current() {
    static engine::Ref<ExplosionSFX> instance;
    return instance;
}
}  // namespace

ExplosionSFX* ExplosionSFX::Instance() {
    return Current().Get();
}

void ExplosionSFX::Awake() {
    Current() = this;
    emmiters.clear();
    for (engine::ParticleSystem* ps : GetComponentsInChildren<engine::ParticleSystem>(true))
        emmiters.emplace_back(ps);
}

void ExplosionSFX::OnDestroy() {
    // Only the current instance clears the slot; if a newer one has taken over in its Awake,
    // destroying the older must not remove it.
    if (Current().Get() == this) Current().Reset();
}

void ExplosionSFX::Emit(const engine::Vector3& pos, engine::GameObject* prefub) {
    Emit(pos, prefub, nullptr, 1);
}

void ExplosionSFX::Emit(const engine::Vector3& pos, engine::GameObject* prefub,
                        engine::AudioClip* customSound, float customVolume) {
    // The routine reads the prefab from this field and not from an argument, so it has to be set
    // before StartRoutine.
    ExplosionPrefab = prefub;
    if (GlobalComponent::PointSoundManager::HasInstance()) {
        GlobalComponent::PointSoundManager* sound = GlobalComponent::PointSoundManager::Instance();
        if (customSound)
            sound->PlaySoundAtPoint(pos, customSound, customVolume);
        else
            sound->PlaySoundAtPoint(pos, GlobalComponent::TypeOfSound::Explosion);
    }
    if (prefub) {
        StartRoutine(EmitExplosionPrefab(pos));
        return;
    }
    GetTransform()->SetPosition(pos);
    for (const engine::Ref<engine::ParticleSystem>& ps : emmiters)
        if (ps.Get()) ps->Emit(1);
}

// The position is taken by value because the routine outlives the call, and a reference could
// dangle after the wait.
engine::Routine ExplosionSFX::EmitExplosionPrefab(engine::Vector3 pos) {
    if (!PoolManager::HasInstance()) co_return;
    engine::Ref<engine::GameObject> copy =
        PoolManager::Instance()->GetFromPool(ExplosionPrefab.Get(), pos, engine::Quaternion::Identity());
    if (!copy.Get()) co_return;
    co_await engine::WaitForSeconds{PrefabDestructTime};
    // Both are checked again, as the copy or the pool may have gone during the wait.
    if (copy.Get() && PoolManager::HasInstance()) PoolManager::Instance()->ReturnToPool(copy.Get());
}

void ExplosionSFX::Register(engine::TypeRegistry& r) {
    r.Type<ExplosionSFX>("DunorGame.Character.Extras.ExplosionSFX")
        .Base<engine::Behaviour>()
        .Field("PrefabDestructTime", &ExplosionSFX::PrefabDestructTime);
}

}  // namespace DunorGame::Character::Extras
