#include "app/SmokeCombat.h"

#include <cstdio>
#include <cstdlib>

#include "app/SmokeWeapons.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ContentLoader.h"
#include "game/characters/damage/HitEntity.h"
#include "game/characters/player/Player.h"
#include "game/characters/registry/EntityManager.h"
#include "game/core/pool/PoolManager.h"

namespace app {

namespace {
float Number(const std::string& s) {
    return static_cast<float>(std::atof(s.c_str()));
}
}  // namespace

std::optional<bool> CombatStep(const std::vector<std::string>& w, SmokeResolve resolve,
                               std::string& problem) {
    using DunorGame::Character::HitEntity;
    const std::string& cmd = w[0];
    const size_t want = cmd == "hit"                  ? 3
                        : cmd == "expect-health"      ? 4
                        : cmd == "expect-away"        ? 6
                        : cmd == "expect-pool-in-use" ? 3
                                                      : 0;
    if (want == 0) return WeaponKindStep(w, resolve, problem);
    if (w.size() < want) {
        problem = "the step needs " + std::to_string(want - 1) + " argument(s)";
        return false;
    }
    if (cmd == "expect-pool-in-use") {
        engine::GameObject* prefab = engine::ContentLoader::LoadTemplate(w[1]);
        using DunorGame::GlobalComponent::PoolManager;
        if (!prefab || !PoolManager::HasInstance()) {
            problem = prefab ? "the scene has no pool" : "no such template";
            return false;
        }
        const DunorGame::GlobalComponent::PoolConfig* config = PoolManager::Instance()->GetConfig(prefab);
        const int inUse = config ? config->ItemsInUse() : 0;
        std::printf("smoke:   %s: %d in use\n", w[1].c_str(), inUse);
        if (inUse == std::atoi(w[2].c_str())) return true;
        problem = std::to_string(inUse) + " in use";
        return false;
    }
    engine::GameObject* go = resolve(w[1]);
    if (!go) {
        problem = "no such object";
        return false;
    }
    if (cmd == "expect-away") {
        const engine::Vector3 from(Number(w[2]), Number(w[3]), Number(w[4]));
        const engine::Vector3 at = go->GetTransform()->Position();
        const float distance = (at - from).Magnitude();
        std::printf("smoke:   %s at (%.2f, %.2f, %.2f), %.2f m away\n", w[1].c_str(), at.x, at.y, at.z,
                    distance);
        if (distance >= Number(w[5])) return true;
        problem = "only " + std::to_string(distance) + " m away";
        return false;
    }
    HitEntity* entity = go->GetComponent<HitEntity>();
    if (!entity) {
        problem = "the object has no damageable entity";
        return false;
    }
    if (cmd == "hit") {
        HitEntity* player = DunorGame::Character::EntityManager::Instance().Player();
        const engine::Vector3 at = go->GetTransform()->Position() + engine::Vector3(0, 0.5f, 0);
        const engine::Vector3 from =
            player ? player->GetTransform()->Position() : at - engine::Vector3::Forward();
        entity->OnHit(DunorGame::Character::DamageType::Bullet, player, Number(w[2]), at,
                      (at - from).Normalized());
        return true;
    }
    const float health = entity->Health.Current;
    std::printf("smoke:   %s health %.2f, %s\n", w[1].c_str(), health, entity->IsDead() ? "dead" : "alive");
    if (health >= Number(w[2]) && health <= Number(w[3])) return true;
    problem = "health is " + std::to_string(health);
    return false;
}

}  // namespace app
