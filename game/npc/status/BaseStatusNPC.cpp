/*
 * Feeds hits, collisions and excess speed into an NPC's damage handling, and clears the NPC away
 * when it dies. Collisions above a threshold become ordinary hits through OnHit, and a speed check
 * driven from FixedUpdate catches an NPC that is flung without a hard contact. Both then call
 * OnCollisionSpecific, the hook a derived class overrides to knock the body down. OnDie drops a
 * pick-up first and returns the object to the pool last.
 */
#include "game/npc/status/BaseStatusNPC.h"

#include <cmath>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/Player.h"
#include "game/characters/registry/EntityManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/progression/pickups/PickUpManager.h"
#include "game/vehicles/status/VehicleStatus.h"
#include "game/vehicles/variant/GameManager.h"
#include "game/vehicles/variant/Transformer.h"

namespace DunorGame::Enemy {

using Character::HitEntity;
using engine::Vector3;
using GlobalComponent::PoolManager;

void BaseStatusNPC::Awake() {
    // The number is shared by all instances, so the name is looked up only while it is still -1.
    if (bigDynamicLayerNumber == -1) bigDynamicLayerNumber = engine::Layers::NameToLayer("BigDynamic");
    slowUpdateProc.emplace([this] { SpeedCheck(); }, 1.0f);
    isTransformer = GetComponent<Mech::Transformer>() != nullptr;
}

void BaseStatusNPC::OnEnable() {
    // An NPC may be enabled far from where it was last seen; without this reset the jump would be
    // measured as speed.
    lastPosition = GetTransform()->Position();
    checkSpeedTimer = CheckSpeedTime;
}

void BaseStatusNPC::FixedUpdate() {
    if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void BaseStatusNPC::Start() {
    // Init may already have been called by this point, and Initialization must not run a second
    // time.
    if (!initialized_) Init();
}

void BaseStatusNPC::Init() {
    initialized_ = true;
    Initialization(true);
}

void BaseStatusNPC::DeInit() {}

void BaseStatusNPC::OnHit(Character::DamageType damageType, HitEntity* owner, float damage,
                          const Vector3& hitPos, const Vector3& hitVector) {
    // The alarms go out before the damage, because a killing blow sends the NPC back to its pool
    // inside the base call. A hit without an owner, such as drowning, raises none.
    if (owner) {
        OnHitAlarm(owner);
        Character::EntityManager::Instance().OverallAlarm(owner, GetTransform()->Position(), AlarmShoutRange);
    }
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector);
}

void BaseStatusNPC::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.contacts.empty()) return;
    const Vector3 v = collision.relativeVelocity;
    const Vector3 n = collision.contacts.front().normal;
    // Only the speed along the contact normal counts, so sliding past a surface scores close to
    // zero.
    float value = Vector3::Dot(v, n);
    if (collision.gameObject && collision.gameObject->Layer() == bigDynamicLayerNumber)
        value *= OnBigDynamicCollisionForceCounter;
    // True when the relative velocity lies within about 78 degrees of the NPC's facing.
    if (Vector3::Dot(GetTransform()->Forward(), v.Normalized()) > 0.2f)
        value *= OnBackCollisionRelativeForceCouter;
    // The factors stack: a speed of 2 with both cases met counts as 2 * 3 * 2 = 12 and passes the
    // threshold of 10, while a plain 2 is ignored.
    if (std::fabs(value) < OnCollisionKnockingTreshold) return;
    HitEntity* owner = nullptr;
    // Only a vehicle's driver is held responsible; for anything else the owner stays null.
    if (collision.gameObject)
        if (auto* vehicle = collision.gameObject->GetComponentInChildren<Vehicle::VehicleStatus>())
            owner = vehicle->GetVehicleDriver();
    // The blow's size is the damage whichever way the contact reports it: a collision never heals.
    OnHit(Character::DamageType::Collision, owner, std::fabs(value) * OnCollisionDamageCounter,
          collision.contacts.front().point, n.Normalized());
    // A blow that killed has already laid the NPC down and sent it back to its pool.
    if (Dead) return;
    OnCollisionSpecific(&collision);
}

void BaseStatusNPC::SpeedCheck() {
    const Vector3 here = GetTransform()->Position();
    const float elapsed = slowUpdateProc ? slowUpdateProc->DeltaTime() : 1.0f;
    const Vector3 d = here - lastPosition;
    // Height is left out, so a straight fall does not count as being flung.
    const float distance = std::sqrt(d.x * d.x + d.z * d.z);
    // Stored before the early return below, so the first check after the grace time measures one
    // interval and not the whole wait.
    lastPosition = here;
    if (checkSpeedTimer > 0) {
        checkSpeedTimer -= elapsed;
        return;
    }
    // Covering 5 metres in 0.5 seconds is 10 per second, above the limit of 8. The test on elapsed
    // avoids a division by zero.
    if (elapsed > 0 && distance / elapsed > MinVelocityToFall) OnCollisionSpecific(nullptr);
}

void BaseStatusNPC::OnDie() {
    HitEntity::OnDie();
    // An NPC parked in the pool is only being cleared away.
    if (GetComponentInParent<PoolManager>(true)) return;
    DropPickup();
    if (PoolManager::HasInstance()) PoolManager::Instance()->ReturnToPool(GetGameObject());
}

void BaseStatusNPC::DropPickup() {
    const engine::Transform* t = GetTransform();
    const Vector3 at = t->Position() + t->Right();
    Character::Player* player = Character::PlayerInteractionsManager::HasInstance()
                                    ? Character::PlayerInteractionsManager::Instance().Player()
                                    : nullptr;
    const Game::GameManager* game = Game::GameManager::Instance();
    const bool variant = game && game->IsVexlonsGame;
    // A manager without its templates throws its own message; the death goes on without the drop.
    try {
        PickUps::PickUpManager* pickups = PickUps::PickUpManager::Instance();
        // The order decides the drop: a player at or below a quarter of full health (25 of 100,
        // but not 26) gets a health pack whatever the NPC was. Otherwise the variant game gives
        // energy for transformers and nothing for others, and the normal game gives money.
        if (player && player->Health.Current <= MinPlayerHealthProcentForHealthPack * player->Health.Max)
            pickups->GenerateHealthPackOnPoint(at, PickUps::PickUpManager::HealthPackType::Random);
        else if (isTransformer && variant)
            pickups->GenerateEnergyOnPoint(at);
        else if (!variant)
            pickups->GenerateMoneyOnPoint(at);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what(), this);
    }
}

void BaseStatusNPC::Register(engine::TypeRegistry& r) {
    r.Type<BaseStatusNPC>("DunorGame.Enemy.BaseStatusNPC").Base<HitEntity>();
}

}  // namespace DunorGame::Enemy
