/*
 * Shows blood or sparks at a hit position through one current effect object of each kind. Awake
 * gathers the child particle systems and makes the object the current one, OnDestroy withdraws it,
 * and callers reach it through Instance, which is null in between. Emit moves that object to the
 * hit and emits from its own particles, except that blood with splash prefabs takes a pooled copy
 * instead.
 */
#include "game/weapons/effects/HitEffects.h"

#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/pool/PoolManager.h"

namespace DunorGame::Character::Extras {

using GlobalComponent::PoolManager;

namespace {
// A static inside a function is built on first use, so it does not depend on the initialization
// order of other files.
engine::Ref<BloodHitEffect>& Blood() {
    static engine::Ref<BloodHitEffect> instance;
    return instance;
}
engine::Ref<SparksHitEffect>& Sparks() {
    static engine::Ref<SparksHitEffect> instance;
    return instance;
}
}  // namespace

void BaseHitEffect::Awake() {
    // Keeps a repeated Awake from listing the emitters twice.
    emmiters.clear();
    for (engine::ParticleSystem* ps : GetComponentsInChildren<engine::ParticleSystem>(true))
        emmiters.emplace_back(ps);
}

void BaseHitEffect::EmitHere(const engine::Vector3& pos) {
    GetTransform()->SetPosition(pos);
    for (const engine::Ref<engine::ParticleSystem>& ps : emmiters)
        if (ps.Get()) ps->Emit(1);
}

BloodHitEffect* BloodHitEffect::Instance() {
    return Blood().Get();
}
void BloodHitEffect::Awake() {
    BaseHitEffect::Awake();
    // Set after the base has gathered the emitters. A later blood effect replaces an earlier one.
    Blood() = this;
}
void BloodHitEffect::OnDestroy() {
    // If a newer effect has taken over, destroying the older one must not clear the newer
    // reference.
    if (Blood().Get() == this) Blood().Reset();
}

void BloodHitEffect::Emit(const engine::Vector3& pos) {
    if (BloodSFXPrefabs.empty()) {
        EmitHere(pos);
        return;
    }
    GetTransform()->SetPosition(pos);
    // The empty list was handled above, so there is at least one entry to pick; an empty slot
    // yields no splash.
    engine::GameObject* splash =
        BloodSFXPrefabs[engine::Random::Range(0, static_cast<int>(BloodSFXPrefabs.size()))].Get();
    if (!splash || !PoolManager::HasInstance()) return;
    PoolManager* pool = PoolManager::Instance();
    // The copy belongs to the pool, so it is handed back after DestructPrefabTime, not destroyed.
    if (engine::GameObject* copy = pool->GetFromPool(splash, pos, engine::Quaternion::Identity()))
        pool->ReturnToPoolWithDelay(copy, DestructPrefabTime);
}

SparksHitEffect* SparksHitEffect::Instance() {
    return Sparks().Get();
}
void SparksHitEffect::Awake() {
    BaseHitEffect::Awake();
    Sparks() = this;
}
void SparksHitEffect::OnDestroy() {
    if (Sparks().Get() == this) Sparks().Reset();
}
void SparksHitEffect::Emit(const engine::Vector3& pos) {
    EmitHere(pos);
}

// One call registers the base and both derived effects, the base first.
void BaseHitEffect::Register(engine::TypeRegistry& r) {
    r.Type<BaseHitEffect>("DunorGame.Character.Extras.BaseHitEffect").Base<engine::Behaviour>();
    r.Type<BloodHitEffect>("DunorGame.Character.Extras.BloodHitEffect")
        .Base<BaseHitEffect>()
        .Field("BloodSFXPrefabs", &BloodHitEffect::BloodSFXPrefabs);
    r.Type<SparksHitEffect>("DunorGame.Character.Extras.SparksHitEffect").Base<BaseHitEffect>();
}

}  // namespace DunorGame::Character::Extras
