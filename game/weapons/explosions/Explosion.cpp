#include "game/weapons/explosions/Explosion.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/characters/damage/HitEntity.h"
#include "game/core/pool/PoolManager.h"
#include "game/weapons/combat/SuperKick.h"

namespace DunorGame::Effects {

using GlobalComponent::PoolManager;

void Explosion::Init(Character::HitEntity* initiator, const std::vector<engine::GameObject*>& spare) {
    const engine::Vector3 centre = GetTransform()->Position();
    for (engine::ParticleSystem* ps : GetComponentsInChildren<engine::ParticleSystem>(true)) ps->Play();
    auto spared = [&](const engine::Transform* t) {
        for (; t; t = t->Parent())
            if (std::find(spare.begin(), spare.end(), t->GetGameObject()) != spare.end()) return true;
        return false;
    };
    // Each entity and body once, however many of its colliders are in range.
    std::unordered_set<const void*> done;
    for (engine::Collider* c : engine::Physics::OverlapSphere(centre, ExplosionRange)) {
        if (spared(c->GetTransform())) continue;
        if (auto* entity = c->GetComponentInParent<Character::HitEntity>();
            entity && done.insert(entity).second) {
            const engine::Vector3 toEntity = entity->GetTransform()->Position() - centre;
            entity->OnHit(Character::DamageType::Explosion, initiator, MaxDamage,
                          entity->GetTransform()->Position(), toEntity.Normalized());
        }
        if (engine::Rigidbody* body = c->AttachedRigidbody(); body && done.insert(body).second)
            body->AddExplosionForce(ExplosionForce, centre, ExplosionRange);
    }
    if (PoolManager::HasInstance() && PoolManager::Instance()->ReturnToPool(GetGameObject())) return;
    GetGameObject()->SetActive(false);
}

void Explosion::Register(engine::TypeRegistry& r) {
    r.Type<Explosion>("DunorGame.Effects.Explosion")
        .Base<engine::Behaviour>()
        .Field("MaxDamage", &Explosion::MaxDamage)
        .Field("ExplosionRange", &Explosion::ExplosionRange)
        .Field("ExplosionForce", &Explosion::ExplosionForce);
    r.Type<Character::SuperKick>("DunorGame.Character.SuperKick").Base<engine::Behaviour>();
}

}  // namespace DunorGame::Effects
