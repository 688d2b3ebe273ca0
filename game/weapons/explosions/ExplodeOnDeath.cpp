/*
 * Turns the death of a damageable entity into a blast. Start subscribes to the entity's death
 * event; when it fires, Explode takes a blast from the pool, runs it, leaves smoke behind and
 * switches the object off. The blast does all its damage inside its Init call, so other deaths and
 * their explosions can happen before Explode goes on.
 */
#include "game/weapons/explosions/ExplodeOnDeath.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/characters/damage/HitEntity.h"
#include "game/core/pool/PoolManager.h"
#include "game/weapons/explosions/Explosion.h"

namespace DunorGame::Effects {

using GlobalComponent::PoolManager;

void ExplodeOnDeath::Start() {
    entity_ = GetComponent<Character::HitEntity>();
    if (!entity_.Get()) {
        engine::Log::Warning("ExplodeOnDeath on " + GetGameObject()->GetName() + " has no damageable entity");
        return;
    }
    // The token is what OnDestroy needs to unsubscribe; it stays 0 when no entity was found, and
    // nothing is removed then.
    token_ = entity_->DiedEvent.Add([this] { Explode(); }, this);
}

void ExplodeOnDeath::OnDestroy() {
    if (Character::HitEntity* e = entity_.Get(); e && token_) e->DiedEvent.Remove(token_);
}

void ExplodeOnDeath::Explode() {
    Character::HitEntity* self = entity_.Get();
    engine::Log::Info(GetGameObject()->GetName() + " explodes");
    if (!self || !ExplosionPrefab.Get() || !PoolManager::HasInstance()) {
        engine::Log::Warning(GetGameObject()->GetName() + " has no blast to set off");
        return;
    }
    const engine::Vector3 centre = GetTransform()->Position() + Offset;
    auto* blast = PoolManager::Instance()->GetFromPool<Explosion>(ExplosionPrefab.Get(), centre);
    engine::GameObject* own = GetGameObject();
    // The last attacker is passed on as initiator, so further victims count as theirs. The object
    // itself is on the ignore list, so the blast spares its colliders, which are still active
    // here.
    if (blast) blast->Init(self->LastHitOwner.Get(), {own});
    PoolManager* pool = PoolManager::Instance();
    if (engine::GameObject* smoke =
            SmokePrefab.Get() ? pool->GetFromPool(SmokePrefab.Get(), centre, engine::Quaternion::Identity())
                              : nullptr)
        pool->ReturnToPoolWithDelay(smoke, SmokeTime);
    own->SetActive(false);
}

void ExplodeOnDeath::Register(engine::TypeRegistry& r) {
    r.Type<ExplodeOnDeath>("DunorGame.Effects.ExplodeOnDeath")
        .Base<engine::Behaviour>()
        .Field("ExplosionPrefab", &ExplodeOnDeath::ExplosionPrefab)
        .Field("Offset", &ExplodeOnDeath::Offset)
        .Field("SmokePrefab", &ExplodeOnDeath::SmokePrefab)
        .Field("SmokeTime", &ExplodeOnDeath::SmokeTime);
}

}  // namespace DunorGame::Effects
