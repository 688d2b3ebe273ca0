#include "app/SmokeCombat.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ContentLoader.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/damage/HitEntity.h"
#include "game/characters/player/Player.h"
#include "game/characters/registry/EntityManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"

namespace app {

namespace {
float Number(const std::string& s) {
    return static_cast<float>(std::atof(s.c_str()));
}

engine::Vector3 Point(const std::vector<std::string>& w, size_t at) {
    return engine::Vector3(Number(w[at]), Number(w[at + 1]), Number(w[at + 2]));
}

// The launcher steps: the player is the shooter, as when the player pulls the trigger.
std::optional<bool> WeaponStep(const std::vector<std::string>& w, engine::GameObject* go,
                               SmokeResolve resolve, std::string& problem) {
    const std::string& cmd = w[0];
    if (cmd == "place") {
        const engine::Vector3 at = Point(w, 2);
        go->GetTransform()->SetPosition(at);
        if (auto* body = go->GetComponent<engine::Rigidbody>()) {
            body->SetPosition(at);
            body->SetVelocity(engine::Vector3::Zero());
            body->SetAngularVelocity(engine::Vector3::Zero());
        }
        return true;
    }
    if (cmd == "expect-near") {
        const engine::Vector3 at = go->GetTransform()->Position();
        const float distance = (at - Point(w, 2)).Magnitude();
        std::printf("smoke:   %s at (%.2f, %.2f, %.2f), %.2f m off\n", w[1].c_str(), at.x, at.y, at.z,
                    distance);
        if (distance <= Number(w[5])) return true;
        problem = std::to_string(distance) + " m off";
        return false;
    }
    if (cmd != "fire" && cmd != "fire-dir") return std::nullopt;
    auto* launcher = go->GetComponent<DunorGame::Weapon::RangeWeaponProjectile>();
    if (!launcher) {
        problem = "the object has no launcher";
        return false;
    }
    engine::Vector3 direction;
    if (cmd == "fire") {
        engine::GameObject* target = resolve(w[2]);
        if (!target) {
            problem = "no such target";
            return false;
        }
        const engine::Vector3 from =
            launcher->Muzzle.Get() ? launcher->Muzzle->Position() : go->GetTransform()->Position();
        direction = target->GetTransform()->Position() + engine::Vector3(0, 1, 0) - from;
    } else {
        direction = Point(w, 2);
    }
    const int before = launcher->AmmoInCartridgeCount;
    launcher->Attack(DunorGame::Character::EntityManager::Instance().Player(), direction);
    std::printf("smoke:   %s fired, %d in the cartridge\n", w[1].c_str(), launcher->AmmoInCartridgeCount);
    if (launcher->AmmoInCartridgeCount < before && launcher->LastProjectile()) return true;
    problem = "the launcher did not fire";
    return false;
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
                        : cmd == "fire"               ? 3
                        : cmd == "fire-dir"           ? 5
                        : cmd == "place"              ? 5
                        : cmd == "expect-near"        ? 6
                        : cmd == "remember-health"    ? 2
                        : cmd == "expect-health-kept" ? 2
                                                      : 0;
    if (want == 0) return std::nullopt;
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
    if (std::optional<bool> done = WeaponStep(w, go, resolve, problem)) return *done;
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
    static std::map<std::string, float> remembered;
    if (cmd == "remember-health") {
        remembered[w[1]] = entity->Health.Current;
        std::printf("smoke:   %s health %.2f remembered\n", w[1].c_str(), entity->Health.Current);
        return true;
    }
    if (cmd == "expect-health-kept") {
        auto it = remembered.find(w[1]);
        std::printf("smoke:   %s health %.2f\n", w[1].c_str(), entity->Health.Current);
        if (it != remembered.end() && it->second == entity->Health.Current) return true;
        problem = it == remembered.end() ? "no health was remembered" : "the health changed";
        return false;
    }
    const float health = entity->Health.Current;
    std::printf("smoke:   %s health %.2f, %s\n", w[1].c_str(), health, entity->IsDead() ? "dead" : "alive");
    if (health >= Number(w[2]) && health <= Number(w[3])) return true;
    problem = "health is " + std::to_string(health);
    return false;
}

}  // namespace app
