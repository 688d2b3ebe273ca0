/*
 * Turns hits and collisions on a ragdoll's body part into damage on the shared RagdollStatus.
 * Direct hits are scaled for the part and also push its rigidbody, while collisions report their
 * impact speed as damage, with no scaling or push here. Without a status both are ignored. DeInit
 * gives the part's sensor object back to the pool.
 */
#include "game/npc/ragdoll/RagdollDamageReciever.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/ragdoll/RagdollStatus.h"
#include "game/npc/ragdoll/RagdollWakeUper.h"

namespace DunorGame::Enemy {

using engine::Vector3;

// A layer number of -1 means not looked up yet, so numbers already set are kept.
void RagdollDamageReciever::Awake() {
    HitEntity::Awake();
    if (terrainLayerNumber == -1) terrainLayerNumber = engine::Layers::NameToLayer("Terrain");
    if (staticObjectLayerNumber == -1)
        staticObjectLayerNumber = engine::Layers::NameToLayer("SimpleStaticObject");
    if (complexStaticObjectLayerNumber == -1)
        complexStaticObjectLayerNumber = engine::Layers::NameToLayer("ComplexStaticObject");
    if (WaterLayerNumber == -1) WaterLayerNumber = engine::Layers::NameToLayer("Water");
}

void RagdollDamageReciever::Start() {
    rigidBody = GetComponent<engine::Rigidbody>();
    Health.Setup();
    Dead = false;
}

// Fetches the rigidbody on demand, so callers do not depend on Start having run.
engine::Rigidbody* RagdollDamageReciever::BodyPartRigidbody() {
    if (!rigidBody) rigidBody = GetComponent<engine::Rigidbody>();
    return rigidBody.Get();
}

float RagdollDamageReciever::Magnitude() {
    engine::Rigidbody* body = BodyPartRigidbody();
    return body ? body->Velocity().Magnitude() : 0;
}

// Damage and push are worked out separately. With DamageMultiplier 3, MaxVelocityCounter 20 and
// AppliedForceReducer 10, a blow of 30 costs the status 90 but pushes with a strength of 2.
void RagdollDamageReciever::OnHit(Character::DamageType damageType, Character::HitEntity* owner, float damage,
                                  const Vector3& hitPos, const Vector3& hitVector) {
    RagdollStatus* status = RdStatus.Get();
    if (!status) return;
    // The status may end the episode and destroy this receiver: keep what the push needs first.
    engine::Ref<RagdollDamageReciever> self = this;
    engine::Rigidbody* body = BodyPartRigidbody();
    engine::Ref<engine::Rigidbody> bone = body;
    status->OnHit(damageType, owner, DamageMultiplier * damage, hitPos, hitVector);
    // `self` has to be tested first: RdStatus is a member and may be read only while this receiver
    // still exists.
    if (!self || !bone || !RdStatus) return;
    // The push takes the blow before the head's multiplier, capped.
    status->ApplyForce(bone.Get(),
                       hitVector.Normalized() * (std::min(damage, MaxVelocityCounter) / AppliedForceReducer));
}

void RagdollDamageReciever::OnCollisionEnter(const engine::Collision& collision) {
    RagdollStatus* status = RdStatus.Get();
    // The first contact is read below, so a collision without contacts has to stop here.
    if (!status || collision.contacts.empty()) return;
    engine::Transform* other = collision.collider ? collision.collider->GetTransform() : collision.transform;
    // Parts of the same body knocking against each other do no damage.
    if (other && rootParent && other->IsChildOf(rootParent.Get())) return;
    const engine::GameObject* hit =
        collision.collider ? collision.collider->GetGameObject() : collision.gameObject;
    const int layer = hit ? hit->Layer() : -1;
    const bool staticWorld = layer == terrainLayerNumber || layer == staticObjectLayerNumber ||
                             layer == complexStaticObjectLayerNumber;
    // This limit covers static layers only; other objects can hurt the part in whatever state the
    // ragdoll is.
    if (staticWorld) {
        // Scraping the ground only hurts a body that lies in the physics' hands.
        const RagdollWakeUper* wakeUper = status->WakeUper();
        if (!wakeUper || wakeUper->CurrentState != RagdollState::Ragdolled) return;
    }
    const engine::ContactPoint& first = collision.contacts.front();
    // Only speed along the contact normal counts. A relative velocity of (3,-4,0) against the
    // normal (0,1,0) gives -4, so 4 is compared with the threshold and dealt as damage, while the
    // sliding 3 is ignored.
    const float value = Vector3::Dot(collision.relativeVelocity, first.normal);
    if (std::fabs(value) < OnCollisionKnockingTreshold) return;
    // However the contact reports its direction, a blow never heals.
    status->OnHit(Character::DamageType::Collision, nullptr, std::fabs(value), first.point,
                  first.normal.Normalized());
}

// The reference is cleared even if there is no pool manager, so a second call returns nothing
// twice.
void RagdollDamageReciever::DeInit() {
    if (engine::GameObject* sensor = RecieverSensor.Get())
        if (GlobalComponent::PoolManager::HasInstance())
            GlobalComponent::PoolManager::Instance()->ReturnToPool(sensor);
    RecieverSensor = nullptr;
}

void RagdollDamageReciever::Register(engine::TypeRegistry& r) {
    r.Type<RagdollDamageReciever>("DunorGame.Enemy.RagdollDamageReciever")
        .Base<Character::HitEntity>()
        .Field("DamageMultiplier", &RagdollDamageReciever::DamageMultiplier);
}

}  // namespace DunorGame::Enemy
