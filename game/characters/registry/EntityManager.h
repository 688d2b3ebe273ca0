#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace DunorGame::Enemy {
class BaseStatusNPC;
class RagdollStatus;
}  // namespace DunorGame::Enemy

namespace DunorGame::Character {

class HitEntity;
class Human;

// The registry of damageable entities, kept for the whole run across scene loads: living and killed
// sets, area alarms limited per disturber, the player's kill experience and kill event, searches and
// the clean-up before a resurrection. Destroyed members are skipped everywhere.
class EntityManager {
  public:
    using PlayerKill = engine::Event<HitEntity*>;

    static constexpr float CallOverallReloadTime = 2;

    PlayerKill PlayerKillEvent;

    // Created on first use, never null.
    static EntityManager& Instance();

    // The first registered player that is a Human, not remote and still there; null otherwise.
    Human* Player() const;
    void Register(HitEntity* enemy);
    void RegisterPlayer(HitEntity* player);
    void RegisterLivingRagdoll(Enemy::RagdollStatus* ragdoll);
    void UnregisterRagdoll(Enemy::RagdollStatus* ragdoll);
    void OnDeath(HitEntity* enemy);
    bool EntityWasKilled(HitEntity* entity) const;
    // The nearest entity strictly within the radius whose tag is not ignoreTag.
    HitEntity* Find(const engine::Vector3& pos, float radius, const std::string& ignoreTag) const;
    std::vector<Enemy::BaseStatusNPC*> FindAllClosestNPCs(const engine::Vector3& aroundPosition,
                                                          float radius) const;
    void SingleAlarm(HitEntity* disturber, HitEntity* victim);
    // At most once per CallOverallReloadTime per disturber: alarms the NPCs in range that are not
    // friendly to the disturber.
    void OverallAlarm(HitEntity* disturber, const engine::Vector3& position, float range);
    // NPCs and vehicles go back to the pool; knocked-down ragdolls end as dead 0.2 s later.
    void ReturnToPoolAllEnemiesAroundPoint(const engine::Vector3& point, float radius);

    size_t LivingCount() const;
    bool IsRegistered(HitEntity* entity) const { return enemies_.count(entity) != 0; }

  private:
    EntityManager() = default;

    std::unordered_set<engine::Ref<HitEntity>> enemies_;
    std::unordered_set<engine::Ref<HitEntity>> players_;
    std::unordered_set<engine::Ref<HitEntity>> killedEntities_;
    std::unordered_set<engine::Ref<Enemy::RagdollStatus>> livingRagdolls_;
    std::unordered_map<engine::Ref<HitEntity>, float> overallCallers_;
};

}  // namespace DunorGame::Character
