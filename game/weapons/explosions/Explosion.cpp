/*
 * Runs a blast from start to finish within one call. The Init overloads set damage, range and
 * force and end in Blast, which shows the effect, lets Process walk the colliders in range, and
 * then gives the object back to the pool. For each collider Process fills the current* fields, and
 * Blocked, Push and OnEntity read them from there instead of taking them as arguments, so they are
 * valid only inside that loop.
 */
#include "game/weapons/explosions/Explosion.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/damage/HitEntity.h"
#include "game/characters/human/Human.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/props/PseudoDynamicObject.h"
#include "game/npc/ragdoll/RagdollStatus.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/vehicles/status/VehicleStatus.h"
#include "game/weapons/combat/SuperKick.h"
#include "game/weapons/explosions/ExplosionSFX.h"

namespace DunorGame::Effects {

using Character::HitEntity;
using GlobalComponent::PoolManager;

namespace {
constexpr size_t kReservedEntities = 100;

// Climbs from the transform through its parents, so a collider deep inside an ignored object is
// found too; the object itself counts as well.
bool Below(const engine::Transform* t, const std::vector<engine::GameObject*>& roots) {
    for (; t; t = t->Parent())
        if (std::find(roots.begin(), roots.end(), t->GetGameObject()) != roots.end()) return true;
    return false;
}
}  // namespace

void Explosion::Init(HitEntity* initiator, const std::vector<engine::GameObject*>& ignoredGameObjects) {
    currentMaxDamage = MaxDamage;
    Blast(initiator, ignoredGameObjects);
}

void Explosion::Init(HitEntity* initiator, float maxDamage, float explosionRange,
                     const std::vector<engine::GameObject*>& ignoredGameObjects) {
    MaxDamage = currentMaxDamage = maxDamage;
    ExplosionRange = explosionRange;
    Blast(initiator, ignoredGameObjects);
}

void Explosion::Init(HitEntity* initiator, float maxDamage, float explosionRange, float explosionForce,
                     const std::vector<engine::GameObject*>& ignoredGameObjects) {
    // The force has to be stored before the call, because the shorter overload runs the whole
    // blast before it returns.
    MaxForce = explosionForce;
    Init(initiator, maxDamage, explosionRange, ignoredGameObjects);
}

void Explosion::Blast(HitEntity* initiator, const std::vector<engine::GameObject*>& ignored) {
    explosionInitiator = initiator;
    const engine::Vector3 centre = GetTransform()->Position();
    if (Character::Extras::ExplosionSFX* sfx = Character::Extras::ExplosionSFX::Instance())
        sfx->Emit(centre, ExplosionFxPrefab.Get());
    Process(ignored);
    // Cleared so that an object waiting in the pool does not hold on to its last attacker.
    explosionInitiator.Reset();
    // The return must come after Process: a death in the loop may set off another blast from the
    // same pool, and this object's working state is still in use until then. An object that the
    // pool does not take back is just switched off.
    if (PoolManager::HasInstance() && PoolManager::Instance()->ReturnToPool(GetGameObject())) return;
    GetGameObject()->SetActive(false);
}

void Explosion::Process(const std::vector<engine::GameObject*>& ignored) {
    explodedEntities.clear();
    explodedEntities.reserve(kReservedEntities);
    const engine::Vector3 centre = GetTransform()->Position();
    // Held by reference: a death during the loop may hand objects back to the pool or destroy them.
    std::vector<engine::Ref<engine::Collider>> colliders;
    for (engine::Collider* c : engine::Physics::OverlapSphere(centre, ExplosionRange, AffectedLayerMask))
        colliders.emplace_back(c);
    for (const engine::Ref<engine::Collider>& ref : colliders) {
        engine::Collider* c = ref.Get();
        // An earlier hit in this loop may have destroyed the collider, in which case the reference
        // reads null.
        if (!c || (!ignored.empty() && Below(c->GetTransform(), ignored))) continue;
        currentTargetPos = c->ClosestPointOnBounds(centre);
        const engine::Vector3 offset = currentTargetPos - centre;
        currentDistance = offset.Magnitude();
        // With the centre inside the bounds the nearest point can be the centre itself. The
        // direction is zero then, which avoids a division by zero; the damage is full, but there
        // is no sideways push.
        currentDirection = currentDistance > 0.00001f ? offset / currentDistance : engine::Vector3::Zero();
        // Falls from 1 at the centre to 0 at the edge. With range 10, damage 100 and force 1000, a
        // nearest point 4 away gives k = 0.6, so 60 damage and a force of 600.
        const float k = 1 - currentDistance / ExplosionRange;
        currentForce = MaxForce * k;
        currentDamage = currentMaxDamage * k;

        engine::GameObject* go = c->GetGameObject();
        // Only components on the collider's own object count, and a prop takes precedence over an
        // entity. A collider with neither is left alone, even if it has a rigidbody.
        if (auto* prop = go->GetComponent<GlobalComponent::PseudoDynamicObject>()) {
            if (!Blocked())
                prop->ReplaceOnDynamic(currentDirection * currentForce * ForceMultipliers.PDO,
                                       engine::Vector3::Zero());
        } else if (auto* entity = go->GetComponent<HitEntity>()) {
            OnEntity(entity);
        }
    }
    explodedEntities.clear();
}

// Traces from the centre to the current nearest point, so cover is judged for each collider and
// not for the character as a whole.
bool Explosion::Blocked() const {
    return engine::Physics::Linecast(GetTransform()->Position(), currentTargetPos, ExplosionBlockerLayerMask);
}

void Explosion::Push(engine::Rigidbody* body, const engine::Vector3& force,
                     const engine::Vector3& torque) const {
    // Bodies lighter than MinMassToBeExploded get no push, and neither do those behind cover.
    if (!body || body->Mass() < MinMassToBeExploded || Blocked()) return;
    body->AddForce(force, engine::ForceMode::Impulse);
    // The squared length is compared, so a torque shorter than 0.00001 counts as none; ragdolls
    // pass zero and get the force alone.
    if (torque.SqrMagnitude() >= 1e-10f) body->AddTorque(torque, engine::ForceMode::Impulse);
}

// Hurts the entity once and then, if ChangeHumanOnRagdoll is set, throws it according to its kind.
// The first unblocked collider in the loop decides damage and direction, even if a later one is
// nearer.
void Explosion::OnEntity(HitEntity* entity) {
    if (!entity->IsActiveAndEnabled()) return;
    // One blast hurts a character once, whether it meets its body or one of its parts first.
    HitEntity* hurt = entity->HitOwner();
    for (const engine::Ref<HitEntity>& done : explodedEntities)
        if (done.Get() == hurt) return;
    // Tested before the entity is recorded, so a character whose arm is behind a wall can still be
    // hit through another part in the open.
    if (Blocked()) return;
    // The hit may destroy the character, so it is held by reference and looked up again
    // afterwards; the raw pointers must not be used past OnHit.
    engine::Ref<HitEntity> keep = hurt;
    entity->OnHit(DamageType, explosionInitiator.Get(), currentDamage, currentTargetPos, currentDirection);
    explodedEntities.push_back(keep);
    // From here on the character itself is handled and not the part that was struck, since the
    // casts below look for whole characters and vehicles.
    entity = keep.Get();
    if (!ChangeHumanOnRagdoll || !keep.Get()) return;
    const engine::Vector3 up = engine::Vector3::Up();
    if (auto* human = dynamic_cast<Character::Human*>(entity)) {
        // A character that the hit has just killed is not replaced here. For the living, a force
        // of 600 with the default factor 5 gives a throw of 3000 along the blast, plus one unit
        // upward.
        if (!human->IsDead())
            human->ReplaceOnRagdoll(true, currentDirection * currentForce * ForceMultipliers.human + up,
                                    false);
    } else if (auto* npc = dynamic_cast<Enemy::HumanoidStatusNPC*>(entity)) {
        if (!npc->IsDead())
            npc->ReplaceOnRagdoll(true, currentDirection * currentForce * ForceMultipliers.human + up);
    } else if (auto* ragdoll = dynamic_cast<Enemy::RagdollStatus*>(entity)) {
        Push(ragdoll->GetComponent<engine::Rigidbody>(),
             currentDirection * currentForce * ForceMultipliers.ragdoll, engine::Vector3::Zero());
    } else if (auto* vehicle = dynamic_cast<Vehicle::VehicleStatus*>(entity)) {
        // The search goes up the hierarchy because the status may sit below the object that
        // carries the body.
        engine::Rigidbody* body = vehicle->GetComponentInParent<engine::Rigidbody>();
        if (!body) return;
        const float r = engine::Random::Range(0.3f, 1.0f);
        // Flips the spin, depending on whether the nearest point lies below the centre or not.
        const float s = currentDirection.y < 0 ? 1.0f : -1.0f;
        const float f = currentForce * ForceMultipliers.car;
        // Adds a random lift to the push: a force of 600 with the car factor 2 makes f = 1200, so
        // the lift is between 360 and 1200. The torque axis is level, at right angles to the
        // blast, which makes the vehicle roll over.
        Push(body, (up * r + currentDirection) * f,
             engine::Vector3::Cross(currentDirection, up) * (s * f * body->Mass()));
    }
}

void Explosion::Register(engine::TypeRegistry& r) {
    r.Enum<ExplodableTypes>("DunorGame.Effects.ExplodableTypes",
                            {{"None", ExplodableTypes::None},
                             {"Rigidbody", ExplodableTypes::Rigidbody},
                             {"HitEntity", ExplodableTypes::HitEntity},
                             {"BodyPartDMGReceiver", ExplodableTypes::BodyPartDMGReceiver},
                             {"PDO", ExplodableTypes::PDO},
                             {"Ragdoll", ExplodableTypes::Ragdoll}});
    r.Type<Character::ForceMultipliers>("DunorGame.Character.ForceMultipliers")
        .Field("none", &Character::ForceMultipliers::none)
        .Field("car", &Character::ForceMultipliers::car)
        .Field("motorcycle", &Character::ForceMultipliers::motorcycle)
        .Field("human", &Character::ForceMultipliers::human)
        .Field("ragdoll", &Character::ForceMultipliers::ragdoll)
        .Field("PDO", &Character::ForceMultipliers::PDO);
    r.Type<Effect>("DunorGame.Effects.Effect").Base<engine::Behaviour>();
    r.Type<Explosion>("DunorGame.Effects.Explosion")
        .Base<Effect>()
        .Field("AffectedLayerMask", &Explosion::AffectedLayerMask)
        .Field("ExplosionBlockerLayerMask", &Explosion::ExplosionBlockerLayerMask)
        .Field("ExplosionFxPrefab", &Explosion::ExplosionFxPrefab)
        .Field("ExplosionRange", &Explosion::ExplosionRange)
        .Field("MaxDamage", &Explosion::MaxDamage)
        .Field("DamageType", &Explosion::DamageType)
        .Field("ChangeHumanOnRagdoll", &Explosion::ChangeHumanOnRagdoll)
        .Field("MaxForce", &Explosion::MaxForce)
        .Field("ForceMultipliers", &Explosion::ForceMultipliers);
    // SuperKick has no Register call of its own here; its entry depends on this one.
    r.Type<Character::SuperKick>("DunorGame.Character.SuperKick").Base<engine::Behaviour>();
}

}  // namespace DunorGame::Effects
