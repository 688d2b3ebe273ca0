/*
 * Runs one smoke step that arms a holder, uses a weapon, places an object for a shot or moves the
 * player's standing with a faction. The first word is checked against a table of word counts, and
 * w[1] is then resolved to an object, except where it names a faction. Weapons stay in the scene
 * between steps, so weapon-take has to come before the steps that address its copy by path. Firing
 * and checking are separate: the shots only start an attack, and the expect steps read the gun
 * afterwards.
 */
#include "app/SmokeWeapons.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/ContentLoader.h"
#include "game/characters/damage/HitEntity.h"
#include "game/characters/factions/FactionsManager.h"
#include "game/characters/targeting/TargetManager.h"
#include "game/weapons/kinds/Weapon.h"

namespace app {

namespace {

using DunorGame::Character::HitEntity;
using DunorGame::Weapon::MeleeWeapon;
using DunorGame::Weapon::RangedWeapon;
using RangedAttackState = DunorGame::Character::CharacterController::RangedAttackState;

// The damage of a shot, dealt as the player's weapon controller deals it.
void DealShotDamage(DunorGame::Weapon::Weapon* weapon, HitEntity* owner, HitEntity* victim,
                    const engine::Vector3& at, const engine::Vector3& vector) {
    // A shot that met no damageable entity arrives with a null victim and deals nothing.
    if (victim) victim->OnHit(weapon->WeaponDamageType, owner, weapon->Damage, at, vector);
}

// The template is checked before it is copied, so a failed step leaves no object behind in the
// scene.
bool Arm(const std::vector<std::string>& w, engine::GameObject* holder, std::string& problem) {
    engine::GameObject* prefab = engine::ContentLoader::LoadTemplate(w[2]);
    if (!prefab || !prefab->GetComponent<DunorGame::Weapon::Weapon>()) {
        problem = prefab ? "the template holds no weapon" : "no such template";
        return false;
    }
    engine::GameObject* copy = engine::Instantiate(prefab, holder->GetTransform(), false);
    // Gives the copy the template's plain name, so a script can tell in advance the path under the
    // holder by which later steps find it.
    copy->SetName(prefab->GetName());
    auto* weapon = copy->GetComponent<DunorGame::Weapon::Weapon>();
    weapon->Init();
    // Set after Init, so nothing Init does can replace it. It belongs to this copy; other weapons
    // keep their own handler.
    weapon->InflictDamageEvent = DealShotDamage;
    std::printf("smoke:   %s holds %s\n", holder->GetName().c_str(), copy->GetName().c_str());
    return true;
}

bool PlaceInCrosshair(engine::GameObject* go, float distance, std::string& problem) {
    const DunorGame::Character::TargetManager* targeting = DunorGame::Character::TargetManager::Instance();
    const engine::Ray ray = targeting ? targeting->GetCameraScreenPointToRay() : engine::Ray();
    // A ray without direction would give the same point for every distance, so it is refused
    // instead of placing the object there.
    if (ray.direction == engine::Vector3::Zero()) {
        problem = "no crosshair to aim through";
        return false;
    }
    // The body's middle, a metre above its feet, on the line through the crosshair.
    engine::Vector3 at = ray.GetPoint(distance) - engine::Vector3(0, 1, 0);
    // Only the position changes; the object keeps its facing. With the ray from (0, 1.7, 0) along
    // +Z and a distance of 8, the feet go to (0, 0.7, 8).
    go->GetTransform()->SetPosition(at);
    std::printf("smoke:   %s stands in the crosshair at (%.2f, %.2f, %.2f)\n", go->GetName().c_str(), at.x,
                at.y, at.z);
    return true;
}

// Face to face with the holder, `distance` metres ahead of it.
void PlaceBefore(engine::GameObject* holder, engine::GameObject* go, float distance) {
    const engine::Transform* h = holder->GetTransform();
    // Follows the holder's full forward vector, so a tilted holder also raises or lowers the spot.
    // A holder at (1, 0, 2) facing +X with a distance of 3 puts the object at (4, 0, 2), looking
    // along -X.
    const engine::Vector3 at = h->Position() + h->Forward() * distance;
    go->GetTransform()->SetPosition(at);
    go->GetTransform()->SetRotation(engine::Quaternion::LookRotation(-h->Forward()));
    std::printf("smoke:   %s stands %.2f m before %s\n", go->GetName().c_str(), distance,
                holder->GetName().c_str());
}

bool ExpectFireState(RangedWeapon* gun, const std::string& want, std::string& problem) {
    static const std::map<std::string, RangedAttackState> kStates = {
        {"Idle", RangedAttackState::Idle},
        {"Shoot", RangedAttackState::Shoot},
        {"Recharge", RangedAttackState::Recharge},
        {"ShootInFriendly", RangedAttackState::ShootInFriendly}};
    // An unknown name fails before the gun is asked, so a misspelt state is not mistaken for a
    // wrong one.
    auto it = kStates.find(want);
    if (it == kStates.end()) {
        problem = "unknown fire state " + want;
        return false;
    }
    // Asked once and kept, so the state printed, compared and reported is the same one.
    const RangedAttackState state = gun->GetRangedAttackState();
    std::printf("smoke:   %s fire state %d\n", gun->GetName().c_str(), static_cast<int>(state));
    if (state == it->second) return true;
    problem = "the fire state is " + std::to_string(static_cast<int>(state));
    return false;
}

// As a story would: the player's standing with a faction moves by `amount`.
bool PlayerRelation(const std::string& factionName, float amount, std::string& problem) {
    using DunorGame::Character::Faction;
    using DunorGame::Character::FactionsManager;
    // Faction names come from the type registry and not from a list here, so a script can use
    // whatever names are registered for the enum.
    const engine::TypeInfo* type = engine::TypeRegistry::Of<Faction>();
    long long value = 0;
    if (!type || !type->EnumValue(factionName, value)) {
        problem = "unknown faction " + factionName;
        return false;
    }
    // Asked first because Instance() is used directly below and gives no way to tell that the
    // manager is missing.
    if (!FactionsManager::HasInstance()) {
        problem = "the scene has no factions";
        return false;
    }
    // The amount is a change and not a new level, so repeating the step moves the standing again.
    FactionsManager::Instance().ChangePlayerRelations(static_cast<Faction>(value), amount);
    return true;
}

}  // namespace

std::optional<bool> WeaponKindStep(const std::vector<std::string>& w, SmokeResolve resolve,
                                   std::string& problem) {
    // The counts include the command word: place-before needs 4, which is itself, the holder, the
    // object and the distance.
    static const std::map<std::string, size_t> kArgs = {
        {"weapon-take", 3},        {"gun-fire", 2},        {"gun-fire-at", 3},
        {"melee-swing", 2},        {"expect-gun-ammo", 4}, {"expect-gun-state", 3},
        {"place-in-crosshair", 3}, {"place-before", 4},    {"player-relation", 3}};
    auto arity = kArgs.find(w[0]);
    if (arity == kArgs.end()) return std::nullopt;
    if (w.size() < arity->second) {
        problem = "the step needs " + std::to_string(arity->second - 1) + " argument(s)";
        return false;
    }
    const std::string& cmd = w[0];
    // Comes before resolve, because w[1] is a faction's name here and would not be found as an
    // object.
    if (cmd == "player-relation")
        return PlayerRelation(w[1], static_cast<float>(std::atof(w[2].c_str())), problem);
    // The holder for weapon-take and place-before, the object to move for place-in-crosshair, and
    // the weapon itself for the rest.
    engine::GameObject* go = resolve(w[1]);
    if (!go) {
        problem = "no such object";
        return false;
    }
    if (cmd == "weapon-take") return Arm(w, go, problem);
    if (cmd == "place-in-crosshair")
        return PlaceInCrosshair(go, static_cast<float>(std::atof(w[2].c_str())), problem);
    if (cmd == "place-before") {
        engine::GameObject* other = resolve(w[2]);
        if (!other) {
            problem = "no such object to place";
            return false;
        }
        PlaceBefore(go, other, static_cast<float>(std::atof(w[3].c_str())));
        return true;
    }
    if (cmd == "melee-swing") {
        auto* melee = go->GetComponent<MeleeWeapon>();
        // The empty list is refused here because front() below needs at least one swing.
        if (!melee || melee->MeleeAnimations.empty()) {
            problem = "the object holds no hand-to-hand weapon with swings";
            return false;
        }
        melee->MeleeAttack(static_cast<int>(melee->MeleeAnimations.front().AnimationState));
        return true;
    }
    // Whatever command is left by now works on a gun, so this one check serves them all.
    auto* gun = go->GetComponent<RangedWeapon>();
    if (!gun) {
        problem = "the object holds no gun";
        return false;
    }
    if (cmd == "gun-fire") {
        // Without a victim the gun aims through the crosshair; the weapon's own BaseEntity is
        // passed as the attacker.
        gun->Attack(gun->BaseEntity.Get());
        return true;
    }
    if (cmd == "gun-fire-at") {
        engine::GameObject* target = resolve(w[2]);
        // The entity must sit on the target object itself; its children are not searched.
        HitEntity* victim = target ? target->GetComponent<HitEntity>() : nullptr;
        if (!victim) {
            problem = "no damageable entity to aim at";
            return false;
        }
        gun->Attack(gun->BaseEntity.Get(), victim);
        return true;
    }
    if (cmd == "expect-gun-state") return ExpectFireState(gun, w[2], problem);
    const int cartridge = gun->AmmoInCartridgeCount();
    // AmmoCount includes the cartridge, so the rest is the difference: 30 in all with 12 loaded
    // leaves 18, which a script writes as 12 18.
    const int reserve = gun->AmmoCount() - cartridge;
    std::printf("smoke:   %s ammunition %d / %d\n", w[1].c_str(), cartridge, reserve);
    // Both numbers must match exactly, so a full reserve does not make up for a round missing from
    // the cartridge.
    if (cartridge == std::atoi(w[2].c_str()) && reserve == std::atoi(w[3].c_str())) return true;
    problem = "the ammunition is " + std::to_string(cartridge) + " / " + std::to_string(reserve);
    return false;
}

}  // namespace app
