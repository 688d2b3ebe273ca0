/*
 * Carries one knock-down's health and damage between the ragdoll's bones and the character. Init
 * collects the rigidbodies, puts a damage receiver on the sourced ones and registers the ragdoll;
 * CheckWakeUpAbility then polls those receivers until they are slow enough and starts the get-up
 * through the wake-uper. Hits and deaths go through the wake-uper to the original character, and
 * either may end the episode in the middle of the call. DeInit undoes what Init attached and must
 * come before the next Init, because receivers are appended and the body list is reused while
 * cached.
 */
#include "game/npc/ragdoll/RagdollStatus.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/player/Player.h"
#include "game/characters/registry/EntityManager.h"
#include "game/characters/sensing/CharacterWaterSensor.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/ragdoll/RagdollDamageReciever.h"

namespace DunorGame::Enemy {

using Character::EntityManager;
using engine::Vector3;
using GlobalComponent::PoolManager;

namespace {

// An exact, case-sensitive match: "Hips" would not count as "hips".
bool IsSourcedBone(const std::string& name) {
    return std::any_of(RagdollStatus::SourcedBonesNames.begin(), RagdollStatus::SourcedBonesNames.end(),
                       [&](const char* bone) { return name == bone; });
}

}  // namespace

// Builds the list on first use, inactive children included, and reuses it until DeInit drops the
// cache. Without a root it returns the list as it stands and caches nothing, so Init sets
// mainRootObject first.
const std::vector<engine::Ref<engine::Rigidbody>>& RagdollStatus::Rigidbodies() {
    if (!rigidbodiesCached_ && mainRootObject) {
        rigidbodies.clear();
        for (engine::Rigidbody* body : mainRootObject->GetComponentsInChildren<engine::Rigidbody>(true))
            rigidbodies.emplace_back(body);
        rigidbodiesCached_ = true;
    }
    return rigidbodies;
}

void RagdollStatus::Init(float maxHp, float currentHp, engine::GameObject* rootObject,
                         Character::Faction newFaction) {
    mainRootObject = rootObject;
    EntityManager::Instance().RegisterLivingRagdoll(this);
    wakeUper = GetComponent<RagdollWakeUper>();
    Health.Setup(currentHp, maxHp);
    Dead = false;
    Faction = newFaction;
    // The wake-uper must already know its character here, since IsPlayer picks the speed limit:
    // 0.3 against 0.1.
    canNotWakeUpSpeed = wakeUper && wakeUper->IsPlayer() ? CanNotWakeUpSpeedPlayer : CanNotWakeUpSpeedNpc;
    Rigidbodies();
    if (Character::CharacterWaterSensor* sensor = WaterSensor.Get()) sensor->Init(this);
    PoolManager* pool = PoolManager::HasInstance() ? PoolManager::Instance() : nullptr;
    for (const engine::Ref<engine::Rigidbody>& ref : rigidbodies) {
        engine::Rigidbody* body = ref.Get();
        if (!body || !IsSourcedBone(body->GetGameObject()->GetName())) continue;
        engine::GameObject* bone = body->GetGameObject();
        RagdollDamageReciever* reciever = bone->GetComponent<RagdollDamageReciever>();
        if (!reciever) reciever = bone->AddComponent<RagdollDamageReciever>();
        damageRecievers.emplace_back(reciever);
        reciever->RdStatus = this;
        reciever->Faction = newFaction;
        reciever->SetNPCShootVectorOffset(Vector3::Zero());
        reciever->rootParent = rootObject ? rootObject->GetTransform() : nullptr;
        reciever->DamageMultiplier =
            bone->GetName() == HeadName ? HeadDamageMultiplier : DefaultDamageMultiplier;
        // Without a bone source or a pool the bone still has its receiver; only the attached copy
        // is left out.
        if (!BoneSource || !pool) continue;
        if (engine::GameObject* source = pool->GetFromPool(BoneSource.Get())) {
            engine::Transform* t = source->GetTransform();
            t->SetParent(bone->GetTransform(), false);
            t->SetLocalPosition(Vector3::Zero());
            t->SetLocalRotation(engine::Quaternion::Identity());
            reciever->RecieverSensor = source;
        }
    }
}

void RagdollStatus::DeInit() {
    for (const engine::Ref<RagdollDamageReciever>& ref : damageRecievers)
        if (RagdollDamageReciever* reciever = ref.Get()) {
            // The receiver gives its bone source back before it is destroyed, while it still holds
            // the reference to it.
            reciever->DeInit();
            reciever->RdStatus = nullptr;
            engine::Destroy(reciever);
        }
    damageRecievers.clear();
    rigidbodies.clear();
    rigidbodiesCached_ = false;
    EntityManager::Instance().UnregisterRagdoll(this);
    // A watch left running could start a get-up for an episode that is over.
    if (restCheck_) StopRoutine(restCheck_);
}

void RagdollStatus::CheckWakeUpAbility() {
    if (!GetGameObject()->ActiveInHierarchy()) return;
    // One watch at a time: a fall back into the ragdoll starts it over.
    if (restCheck_) StopRoutine(restCheck_);
    restCheck_ = StartRoutine(RestCheck());
}

// Waits one second, then samples the receiving bones once a second until none is above the limit.
// A bone at 0.2 keeps an NPC down but counts as rest for a player. With no receivers the body
// counts as resting at the first sample.
engine::Routine RagdollStatus::RestCheck() {
    co_await engine::WaitForSeconds{BeginCheckWakeUpAbilityTime};
    for (;;) {
        const bool moving =
            std::any_of(damageRecievers.begin(), damageRecievers.end(), [this](const auto& ref) {
                RagdollDamageReciever* reciever = ref.Get();
                return reciever && reciever->Magnitude() > canNotWakeUpSpeed;
            });
        if (!moving) break;
        if (RagdollWakeUper* w = wakeUper.Get()) w->TryWakeup();
        co_await engine::WaitForSeconds{CheckWakeUpAbilityPeriod};
    }
    // Cleared before the wake-up call, which may end the episode at once: DeInit would otherwise
    // stop the very routine that is running it.
    restCheck_ = {};
    if (RagdollWakeUper* w = wakeUper.Get()) w->SetRagdollWakeUpStatus(true);
}

// With a force of 2 the struck body gains 3 and the others 2, whatever their mass. A null part
// gives all of them the plain force.
void RagdollStatus::ApplyForce(engine::Rigidbody* appliedBodyPart, const Vector3& force) {
    for (const engine::Ref<engine::Rigidbody>& ref : Rigidbodies())
        if (engine::Rigidbody* body = ref.Get())
            body->AddForce(force * (body == appliedBodyPart ? ToSpecificBodyForceCounter : 1.0f),
                           engine::ForceMode::VelocityChange);
}

void RagdollStatus::OnHit(Character::DamageType damageType, Character::HitEntity* owner, float damage,
                          const Vector3& hitPos, const Vector3& hitVector) {
    engine::Ref<RagdollWakeUper> w = wakeUper;
    // Copied before the base call, because that call may kill and the character's death must
    // already see the flag.
    if (Character::HitEntity* origin = w ? w->OriginHitEntity() : nullptr)
        origin->KilledByAbillity = KilledByAbillity;
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector);
    // The character hears the blow as it came, before this body's defence.
    if (RagdollWakeUper* alive = w.Get()) alive->OnHealthChange(damage);
}

void RagdollStatus::OnDie() {
    Dead = true;
    engine::Ref<RagdollWakeUper> w = wakeUper;
    Character::HitEntity* origin = w ? w->OriginHitEntity() : nullptr;
    if (origin) {
        origin->KilledByAbillity = KilledByAbillity;
        origin->Die(LastHitOwner.Get());
    }
    // The player's own death takes its ragdoll over. Any other human that died here ends its episode
    // too, or it would get up dead; its death has run already.
    if (dynamic_cast<Character::Player*>(origin)) return;
    // The second argument is false for a character already marked dead, so its death event is not
    // raised again from here.
    if (RagdollWakeUper* alive = w.Get()) alive->DeInitRagdoll(true, !(origin && origin->Dead));
}

void RagdollStatus::Drowning(float waterDepth, float) {
    // Floating is set up before OnDie, because ending the episode clears the NPC reference that
    // the wake-uper's Drowning depends on.
    if (RagdollWakeUper* w = wakeUper.Get()) w->Drowning(waterDepth);
    if (Dead) return;
    OnDie();
    if (engine::GameObject* root = mainRootObject.Get())
        for (engine::Rigidbody* body : root->GetComponentsInChildren<engine::Rigidbody>(true))
            body->SetVelocity(Vector3::Zero());
}

void RagdollStatus::Register(engine::TypeRegistry& r) {
    r.Type<RagdollStatus>("DunorGame.Enemy.RagdollStatus")
        .Base<Character::HitEntity>()
        .Field("BoneSource", &RagdollStatus::BoneSource)
        .Field("WaterSensor", &RagdollStatus::WaterSensor);
}

}  // namespace DunorGame::Enemy
