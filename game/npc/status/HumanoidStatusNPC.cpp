/*
 * Swaps a humanoid NPC's animated body for a pooled ragdoll when it is knocked down or dies, and
 * reports the player's attacks and kills to the factions manager. The ReplaceOnRagdoll overloads
 * all end in Replace, which poses the ragdoll, switches the NPC's object off and then either
 * leaves the body lying or gives it a wake-up object. currentRagdoll and currentWakeUper hold what
 * is in use, and callbacks run by the pool before a return clear them. OnDie has to make the swap
 * before the base class sends the NPC back to its pool.
 */
#include "game/npc/status/HumanoidStatusNPC.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/factions/FactionsManager.h"
#include "game/characters/sensing/CharacterWaterSensor.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/ragdoll/RagdollDrowning.h"
#include "game/npc/ragdoll/RagdollWakeUper.h"

namespace DunorGame::Enemy {

using Character::HitEntity;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using GlobalComponent::PoolManager;

namespace {

bool ByPlayer(const HitEntity* owner) {
    return owner && owner->Faction == Character::Faction::Player;
}

}  // namespace

void HumanoidStatusNPC::Awake() {
    BaseStatusNPC::Awake();
    if (SmallDynamicLayerNumber == -1) SmallDynamicLayerNumber = engine::Layers::NameToLayer("SmallDynamic");
    if (!PoolManager::HasInstance()) return;
    if (Ragdoll) PoolManager::Instance()->InitPoolingPrefab(Ragdoll.Get(), 2);
    if (RagdollWakeUper) PoolManager::Instance()->InitPoolingPrefab(RagdollWakeUper.Get(), 2);
}

void HumanoidStatusNPC::Init() {
    BaseStatusNPC::Init();
    // A sensor that is already assigned wins over the search.
    if (!WaterSensor) WaterSensor = GetComponentInChildren<Character::CharacterWaterSensor>(true);
    if (Character::CharacterWaterSensor* sensor = WaterSensor.Get()) sensor->Init(this);
}

void HumanoidStatusNPC::DeInit() {
    BaseStatusNPC::DeInit();
    // Replace refuses to work while currentRagdoll is set, so a reused NPC could not fall again
    // without this. The ragdoll itself is not returned here.
    currentRagdoll = nullptr;
    currentWakeUper = nullptr;
    // Left set, it would make the next life's ragdoll float even on dry land.
    IsInWater = false;
}

void HumanoidStatusNPC::OnHit(Character::DamageType damageType, HitEntity* owner, float damage,
                              const Vector3& hitPos, const Vector3& hitVector) {
    // Sent for each hit by the player, lethal or not; a kill is reported separately in OnDie.
    if (ByPlayer(owner) && Character::FactionsManager::HasInstance())
        Character::FactionsManager::Instance().PlayerAttackHuman(this);
    BaseStatusNPC::OnHit(damageType, owner, damage, hitPos, hitVector);
}

void HumanoidStatusNPC::Drowning(float waterHight, float drowningDamageCounter) {
    IsInWater = true;
    // Before the hit: a lethal one floats the body at this height, not at one from an earlier dip.
    LastWaterHeight = waterHight;
    // A counter of 0.5 costs 0.5 * 12 = 6 health. With no owner, the hit raises no alarm and no
    // faction report.
    OnHit(Character::DamageType::Water, nullptr, drowningDamageCounter * DeductedHpForDrowning,
          Vector3::Zero(), Vector3::Zero());
}

void HumanoidStatusNPC::OnCollisionSpecific(const engine::Collision*) {
    // A living NPC gets a ragdoll that may get up again, a dead one a ragdoll that stays down.
    if (Ragdollable) ReplaceOnRagdoll(!Dead);
}

void HumanoidStatusNPC::OnDie() {
    // Only the last hit decides: a kill by someone else is no crime of the player's, even if the
    // player hurt the NPC earlier.
    if (ByPlayer(LastHitOwner.Get()) && Character::FactionsManager::HasInstance())
        Character::FactionsManager::Instance().CommitedACrime();
    if (!GetComponentInParent<PoolManager>(true)) {
        // An NPC killed while already down keeps the ragdoll it has; only the wake-up object, if
        // there is one, is told to stop.
        if (!currentRagdoll) {
            // A missing ragdoll must not stop the death: the NPC still goes back to its pool.
            try {
                ReplaceOnRagdoll(false);
            } catch (const std::exception& e) {
                engine::Log::Error(e.what(), this);
            }
        } else if (Enemy::RagdollWakeUper* wakeUper = currentWakeUper.Get()) {
            wakeUper->DeInitRagdoll(true, false);
        }
    }
    BaseStatusNPC::OnDie();
}

void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp) {
    GameObject* ragdoll = nullptr;
    ReplaceOnRagdoll(canWakeUp, ragdoll);
}

void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp, const Vector3& forceVector) {
    GameObject* ragdoll = nullptr;
    ReplaceOnRagdoll(canWakeUp, ragdoll);
    // Null means that no swap took place, because there is no prefab or a ragdoll is already out;
    // the force is then dropped.
    if (!ragdoll) return;
    Transform* metarig = ragdoll->GetTransform()->Find("metarig");
    Transform* hips = metarig ? metarig->Find("hips") : nullptr;
    if (auto* body = hips ? hips->GetGameObject()->GetComponent<engine::Rigidbody>() : nullptr)
        body->AddForce(forceVector, engine::ForceMode::Impulse);
}

void HumanoidStatusNPC::ReplaceOnRagdoll(float health, GameObject*& initedRagdoll) {
    Replace(health > 0, health, initedRagdoll);
}

void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp, GameObject*& initedRagdoll) {
    Replace(canWakeUp, Health.Current, initedRagdoll);
}

GameObject* HumanoidStatusNPC::Model() {
    if (!RootModel) {
        const engine::Animator* own = GetComponent<engine::Animator>();
        // The NPC's own animator is skipped because the body is wanted, not the root. A match is
        // kept in RootModel, so later calls skip the search.
        for (engine::Animator* a : GetComponentsInChildren<engine::Animator>(true))
            if (a != own) {
                RootModel = a->GetGameObject();
                break;
            }
    }
    return RootModel.Get();
}

void HumanoidStatusNPC::Replace(bool canWakeUp, float wakeUpHealth, GameObject*& initedRagdoll) {
    // Cleared first, so the caller sees null after an early return or an exception.
    initedRagdoll = nullptr;
    if (!Ragdoll || currentRagdoll) return;
    // The death manager's ragdolls per kind of death are not in this game yet: the NPC's own serves.
    GameObject* prefab = Ragdoll.Get();
    PoolManager* pool = PoolManager::HasInstance() ? PoolManager::Instance() : nullptr;
    GameObject* ragdoll = pool ? pool->GetFromPool(prefab) : nullptr;
    // Also reached when there is no pool, so pool is valid from here on. Nothing has been changed
    // yet, which leaves the NPC active and without a ragdoll.
    if (!ragdoll)
        throw std::runtime_error("Current ragdoll for object " + GetGameObject()->GetName() + " not inited!");
    currentRagdoll = ragdoll;
    // The callbacks hold a Ref and test it, since the NPC may be gone when the pool runs them.
    engine::Ref<HumanoidStatusNPC> self = this;
    pool->AddBeforeReturnEvent(ragdoll, PoolManager::PoolEvent(
                                            [self](GameObject* back) {
                                                HumanoidStatusNPC* s = self.Get();
                                                // DeInit may have let go of this ragdoll and the NPC
                                                // may have taken another since; the return of the
                                                // old one must not clear the new one.
                                                if (s && s->currentRagdoll.Get() == back)
                                                    s->currentRagdoll = nullptr;
                                            },
                                            this));
    Transform* t = GetTransform();
    ragdoll->GetTransform()->SetPositionAndRotation(t->Position(), t->Rotation());
    ragdollStartVelocity = LastHitVector;
    // Caps the stored LastDamage itself, not a copy. Damage of 10 scales the hit vector by 10 / 5
    // = 2, and anything from 30 up scales it by 6.
    if (LastDamage > VelocityTreshold) LastDamage = VelocityTreshold;
    ragdollStartVelocity = ragdollStartVelocity * (LastDamage / VelocityReduction);
    // Kept inactive while the bones are placed, so it goes live with the finished pose.
    ragdoll->SetActive(false);
    if (GameObject* model = Model())
        CopyTransformRecurse(model->GetTransform(), ragdoll);
    else
        engine::Log::Warning("the NPC has no model: the ragdoll keeps its own pose", this);
    ragdoll->SetActive(true);
    // Placed beside the NPC and not under it, as the NPC's object is switched off just below.
    ragdoll->GetTransform()->SetParent(t->Parent());
    initedRagdoll = ragdoll;
    GetGameObject()->SetActive(false);
    Transform* hips = ragdoll->GetTransform()->Find(HipsPath);
    // Ragdolls are reused, so the component added here is destroyed before the return; otherwise
    // the next user would inherit it.
    if (IsInWater) {
        auto* drowning = ragdoll->AddComponent<RagdollDrowning>();
        drowning->Init(hips, LastWaterHeight);
        engine::Ref<RagdollDrowning> added = drowning;
        pool->AddBeforeReturnEvent(ragdoll, PoolManager::PoolEvent([added](GameObject*) {
                                       if (RagdollDrowning* d = added.Get()) engine::Destroy(d);
                                   }));
    }
    // A body that stays down is marked at its hips, or at its root when the hips are not found,
    // and needs no wake-up object.
    if (!canWakeUp) {
        Enemy::RagdollWakeUper::SetupRagdollMark(hips ? hips->GetGameObject() : ragdoll, ragdoll);
        if (RagdollDestroyTime > 0) pool->ReturnToPoolWithDelay(ragdoll, RagdollDestroyTime);
        return;
    }
    if (!RagdollWakeUper) return;
    // A reused ragdoll may still carry a wake-up object, which then serves again; only a new one
    // has to be fetched and centred on the hips.
    auto* wakeUper = ragdoll->GetComponentInChildren<Enemy::RagdollWakeUper>(true);
    if (!wakeUper) {
        wakeUper = pool->GetFromPool<Enemy::RagdollWakeUper>(RagdollWakeUper.Get());
        if (!wakeUper) {
            engine::Log::Warning("no wake-up for the ragdoll: it stays down", this);
            return;
        }
        Transform* w = wakeUper->GetTransform();
        w->SetParent(hips ? hips : ragdoll->GetTransform(), false);
        w->SetLocalPosition(Vector3::Zero());
        w->SetLocalRotation(engine::Quaternion::Identity());
    }
    currentWakeUper = wakeUper;
    pool->AddBeforeReturnEvent(wakeUper->GetGameObject(), PoolManager::PoolEvent(
                                                              [self](GameObject*) {
                                                                  if (HumanoidStatusNPC* s = self.Get())
                                                                      s->currentWakeUper = nullptr;
                                                              },
                                                              this));
    // wakeUpHealth is the current health for the overloads taking canWakeUp, and the caller's own
    // figure for the one taking health.
    wakeUper->Init(GetGameObject(), Health.Max, wakeUpHealth, Faction);
}

void HumanoidStatusNPC::CopyTransformRecurse(Transform* mainModelTransform, GameObject* ragdoll) {
    Transform* target = ragdoll->GetTransform();
    // Parents are placed before their children, because moving a parent afterwards would carry the
    // placed children along.
    target->SetPositionAndRotation(mainModelTransform->Position(), mainModelTransform->Rotation());
    target->SetLocalScale(mainModelTransform->LocalScale());
    if (SmallDynamicLayerNumber >= 0) ragdoll->SetLayer(SmallDynamicLayerNumber);
    // Each body part gets the same velocity, so the ragdoll sets off as a whole instead of being
    // pulled from one limb.
    if (auto* body = ragdoll->GetComponent<engine::Rigidbody>()) body->SetVelocity(ragdollStartVelocity);
    // Bones are paired by name under the same parent, and the first match wins. A ragdoll bone
    // without a partner keeps its own local pose, as does everything below it.
    for (Transform* child : std::vector<Transform*>(target->Children()))
        for (Transform* from : mainModelTransform->Children())
            if (from->GetGameObject()->GetName() == child->GetGameObject()->GetName()) {
                CopyTransformRecurse(from, child->GetGameObject());
                break;
            }
}

Transform* HumanoidStatusNPC::GetRagdollHips() const {
    return currentRagdoll ? currentRagdoll->GetTransform()->Find(HipsPath) : nullptr;
}

void HumanoidStatusNPC::Register(engine::TypeRegistry& r) {
    r.Type<HumanoidStatusNPC>("DunorGame.Enemy.HumanoidStatusNPC")
        .Base<BaseStatusNPC>()
        .Field("WaterSensor", &HumanoidStatusNPC::WaterSensor)
        .Field("Ragdollable", &HumanoidStatusNPC::Ragdollable)
        .Field("Ragdoll", &HumanoidStatusNPC::Ragdoll)
        .Field("RagdollDestroyTime", &HumanoidStatusNPC::RagdollDestroyTime)
        .Field("RagdollWakeUper", &HumanoidStatusNPC::RagdollWakeUper)
        .Field("IsTransformer", &HumanoidStatusNPC::IsTransformer)
        .Field("RootModel", &HumanoidStatusNPC::RootModel);
}

}  // namespace DunorGame::Enemy
