/*
 * Keeps the game's sets of enemies, players, ragdolls and killed entities, and uses them for
 * searches, alarms, kill credit and clearing an area. Enemies enter by registration and move to
 * the killed set on death. The sets hold references whose objects may be gone, so loops run over a
 * snapshot of those still present. The snapshot also allows the sets to change while a loop calls
 * into NPCs or the pool.
 */
#include "game/characters/registry/EntityManager.h"

#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/characters/damage/HitEntity.h"
#include "game/characters/factions/FactionsManager.h"
#include "game/characters/human/Human.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/Player.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/ragdoll/RagdollStatus.h"
#include "game/npc/status/BaseStatusNPC.h"
#include "game/vehicles/status/VehicleStatus.h"

namespace DunorGame::Character {

using engine::Ref;
using engine::Vector3;
using GlobalComponent::PoolManager;

namespace {

// Holds a reference and not a bare pointer, because the object can disappear during the wait; it
// is looked up again afterwards.
engine::Routine EndRagdollAfter(Ref<Enemy::RagdollWakeUper> wakeUper, float delay) {
    co_await engine::WaitForSeconds{delay};
    if (Enemy::RagdollWakeUper* w = wakeUper.Get()) w->DeInitRagdoll(true, true);
}

// The result has the order of a hash set, so callers cannot rely on which entry comes first.
template <class T>
std::vector<T*> Living(const std::unordered_set<Ref<T>>& set) {
    std::vector<T*> out;
    out.reserve(set.size());
    for (const Ref<T>& r : set)
        if (T* t = r.Get()) out.push_back(t);
    return out;
}

}  // namespace

EntityManager& EntityManager::Instance() {
    static EntityManager* instance = new EntityManager();  // lives to the end of the run
    return *instance;
}

// Gives the first registered human that is not remote, or null if there is none.
Human* EntityManager::Player() const {
    for (HitEntity* p : Living(players_)) {
        auto* human = dynamic_cast<Human*>(p);
        if (human && !human->Remote()) return human;
    }
    return nullptr;
}

void EntityManager::Register(HitEntity* enemy) {
    if (!enemy) return;
    enemies_.insert(enemy);
    // An object that registers again after its death, as a reused one does, no longer counts as
    // killed.
    killedEntities_.erase(enemy);
}

void EntityManager::RegisterPlayer(HitEntity* player) {
    if (player) players_.insert(player);
}

void EntityManager::RegisterLivingRagdoll(Enemy::RagdollStatus* ragdoll) {
    if (ragdoll) livingRagdolls_.insert(ragdoll);
}

void EntityManager::UnregisterRagdoll(Enemy::RagdollStatus* ragdoll) {
    livingRagdolls_.erase(ragdoll);
}

void EntityManager::OnDeath(HitEntity* enemy) {
    if (!enemy) return;
    // Without a player there is nobody to credit: an empty last hitter must not count as the player.
    Character::Player* player = PlayerInteractionsManager::Instance().Player();
    const bool byPlayer = player && enemy->LastHitOwner.Get() == player;
    if (byPlayer &&
        FactionsManager::Instance().GetRelations(player->Faction, enemy->Faction) != Relations::Friendly)
        player->stats.AddExperience(enemy->ExperienceForAKill);
    // The event also fires for friendly victims, who give no experience. It runs before the sets
    // change, so listeners still find the victim among the enemies.
    if (byPlayer && !PlayerKillEvent.Empty()) PlayerKillEvent.Invoke(enemy);
    killedEntities_.insert(enemy);
    enemies_.erase(enemy);
}

bool EntityManager::EntityWasKilled(HitEntity* entity) const {
    return killedEntities_.count(entity) != 0;
}

size_t EntityManager::LivingCount() const {
    return Living(enemies_).size();
}

// Compares squared distances to avoid square roots, and each hit narrows the limit. With a radius
// of 5 the limit is 25: an enemy at offset (3, 0, 3) gives 18 and is taken, while one at (3, 0, 4)
// gives exactly 25 and is not.
HitEntity* EntityManager::Find(const Vector3& pos, float radius, const std::string& ignoreTag) const {
    HitEntity* best = nullptr;
    float bestDistance = radius * radius;
    for (HitEntity* e : Living(enemies_)) {
        if (e->CompareTag(ignoreTag)) continue;
        const float d = (e->GetTransform()->Position() - pos).SqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = e;
        }
    }
    return best;
}

std::vector<Enemy::BaseStatusNPC*> EntityManager::FindAllClosestNPCs(const Vector3& aroundPosition,
                                                                     float radius) const {
    std::vector<Enemy::BaseStatusNPC*> out;
    for (HitEntity* e : Living(enemies_)) {
        auto* npc = dynamic_cast<Enemy::BaseStatusNPC*>(e);
        // Inactive NPCs and those on the player's side are left out. Unlike in Find, an NPC
        // exactly at the radius counts.
        if (!npc || !npc->GetGameObject()->ActiveSelf() || npc->Faction == Faction::Player) continue;
        if (Vector3::Distance(npc->GetTransform()->Position(), aroundPosition) <= radius) out.push_back(npc);
    }
    return out;
}

void EntityManager::SingleAlarm(HitEntity* disturber, HitEntity* victim) {
    if (!disturber || !victim) return;
    if (auto* npc = dynamic_cast<Enemy::BaseStatusNPC*>(victim)) npc->OnHitAlarm(disturber);
}

// Alerts the NPCs in range that are not friendly to the disturber, at most once per reload time
// for each disturber. With a reload time of 5, an alarm at 100 blocks one at 103 and allows one at
// 106.
void EntityManager::OverallAlarm(HitEntity* disturber, const Vector3& position, float range) {
    if (!disturber) return;
    const float now = engine::Time::GameTime();
    auto it = overallCallers_.find(disturber);
    if (it == overallCallers_.end()) {
        // The first entry is dated back by a full reload time, so that a new disturber is not held
        // up by the check below.
        it = overallCallers_.emplace(disturber, now - CallOverallReloadTime).first;
        // Forgotten when the disturber goes back to the pool, so that its next life alarms at once.
        if (PoolManager::HasInstance()) {
            Ref<HitEntity> key = disturber;
            PoolManager::Instance()->AddBeforeReturnEvent(
                disturber->GetGameObject(),
                PoolManager::PoolEvent([this, key](engine::GameObject*) { overallCallers_.erase(key); }));
        }
    }
    if (now < it->second + CallOverallReloadTime) return;
    FactionsManager& factions = FactionsManager::Instance();
    for (Enemy::BaseStatusNPC* npc : FindAllClosestNPCs(position, range)) {
        if (npc == disturber) continue;
        if (factions.GetRelations(disturber->Faction, npc->Faction) != Relations::Friendly)
            npc->OnHitAlarm(disturber);
    }
    // Looked up again: an alarmed NPC may have raised alarms of its own.
    overallCallers_[disturber] = now;
}

void EntityManager::ReturnToPoolAllEnemiesAroundPoint(const Vector3& point, float radius) {
    auto near = [&](const engine::Component* c) {
        return c->GetGameObject()->ActiveSelf() &&
               Vector3::Distance(c->GetTransform()->Position(), point) <= radius;
    };
    for (HitEntity* e : Living(enemies_)) {
        // Returning one object to the pool may destroy others in the snapshot, so each is tested
        // again before use.
        if (!engine::IsAlive(e) || !near(e)) continue;
        if (dynamic_cast<Enemy::BaseStatusNPC*>(e)) {
            PoolManager::Instance()->ReturnToPool(e->GetGameObject());
        } else if (dynamic_cast<Vehicle::VehicleStatus*>(e)) {
            // For a vehicle it is the parent object that goes back to the pool; a status without a
            // parent is left where it is.
            if (engine::Transform* vehicle = e->GetTransform()->Parent())
                PoolManager::Instance()->ReturnToPool(vehicle->GetGameObject());
        }
    }
    for (Enemy::RagdollStatus* ragdoll : Living(livingRagdolls_)) {
        if (!near(ragdoll)) continue;
        // Ragdolls are not returned here but ended after 0.2 seconds by a routine running on the
        // ragdoll itself. Those without a RagdollWakeUper are left alone.
        if (auto* wakeUper = ragdoll->GetComponent<Enemy::RagdollWakeUper>())
            ragdoll->StartRoutine(EndRagdollAfter(wakeUper, 0.2f));
    }
}

}  // namespace DunorGame::Character
