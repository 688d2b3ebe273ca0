#include "game/weapons/effects/HitEffects.h"

#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/pool/PoolManager.h"

namespace DunorGame::Character::Extras {

using GlobalComponent::PoolManager;

namespace {
engine::Ref<BloodHitEffect>& Blood() {
    static engine::Ref<BloodHitEffect> instance;
    return instance;
}
engine::Ref<SparksHitEffect>& Sparks() {
    static engine::Ref<SparksHitEffect> instance;
    return instance;
}
}  // namespace

void BaseHitEffect::Emit(const engine::Vector3& position) {
    EmitParticles(position);
}

void BaseHitEffect::EmitParticles(const engine::Vector3& position) {
    GetTransform()->SetPosition(position);
    for (engine::ParticleSystem* ps : GetComponentsInChildren<engine::ParticleSystem>(true)) ps->Emit(1);
}

BloodHitEffect* BloodHitEffect::Instance() {
    return Blood().Get();
}
void BloodHitEffect::Awake() {
    Blood() = this;
}
void BloodHitEffect::OnDestroy() {
    if (Blood().Get() == this) Blood().Reset();
}

void BloodHitEffect::Emit(const engine::Vector3& position) {
    if (BloodSplashes.empty() || !PoolManager::HasInstance()) {
        EmitParticles(position);
        return;
    }
    GetTransform()->SetPosition(position);
    engine::GameObject* splash =
        BloodSplashes[engine::Random::Range(0, static_cast<int>(BloodSplashes.size()))].Get();
    if (!splash) return;
    PoolManager* pool = PoolManager::Instance();
    if (engine::GameObject* copy = pool->GetFromPool(splash, position, engine::Quaternion::Identity()))
        pool->ReturnToPoolWithDelay(copy, kSplashLifetime);
}

SparksHitEffect* SparksHitEffect::Instance() {
    return Sparks().Get();
}
void SparksHitEffect::Awake() {
    Sparks() = this;
}
void SparksHitEffect::OnDestroy() {
    if (Sparks().Get() == this) Sparks().Reset();
}

void BaseHitEffect::Register(engine::TypeRegistry& r) {
    r.Type<BaseHitEffect>("DunorGame.Character.Extras.BaseHitEffect").Base<engine::Behaviour>();
    r.Type<BloodHitEffect>("DunorGame.Character.Extras.BloodHitEffect")
        .Base<BaseHitEffect>()
        .Field("BloodSplashes", &BloodHitEffect::BloodSplashes);
    r.Type<SparksHitEffect>("DunorGame.Character.Extras.SparksHitEffect").Base<BaseHitEffect>();
}

}  // namespace DunorGame::Character::Extras
