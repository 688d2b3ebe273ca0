/*
 * Drives damage, projectile launchers and the player's weapons from script words, then compares
 * the outcome with expected values. CombatStep checks the argument count, resolves the object and
 * offers it to LauncherStep before its own damage steps; names it does not know go to
 * WeaponKindStep. WeaponStep is a separate entry that works mostly through the player's weapon
 * controller. None of these functions runs frames, so an effect that takes time needs a waiting
 * step before its check. Remembered health is kept between steps, so remember-health has to
 * precede the two comparisons that use it.
 */
#include "app/SmokeCombat.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "app/SmokeWeapons.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ContentLoader.h"
#include "engine/ui/Text.h"
#include "game/characters/damage/HitEntity.h"
#include "game/characters/player/Player.h"
#include "game/characters/registry/EntityManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"
#include "game/weapons/visuals/ShotVisuals.h"

namespace app {

namespace {
// Reads the leading number and ignores the rest: "2.5m" gives 2.5 and "abc" gives 0.
float Number(const std::string& s) {
    return static_cast<float>(std::atof(s.c_str()));
}

// Needs the words `at` to `at + 2` to exist. CombatStep's count check ensures this: fire-dir has
// at least 5 words and reads 2, 3 and 4.
engine::Vector3 Point(const std::vector<std::string>& w, size_t at) {
    return engine::Vector3(Number(w[at]), Number(w[at + 1]), Number(w[at + 2]));
}

// The launcher steps: the player is the shooter, as when the player pulls the trigger.
std::optional<bool> LauncherStep(const std::vector<std::string>& w, engine::GameObject* go,
                                 SmokeResolve resolve, std::string& problem) {
    const std::string& cmd = w[0];
    if (cmd == "expect-near") {
        const engine::Vector3 at = go->GetTransform()->Position();
        const float distance = (at - Point(w, 2)).Magnitude();
        std::printf("smoke:   %s at (%.2f, %.2f, %.2f), %.2f m off\n", w[1].c_str(), at.x, at.y, at.z,
                    distance);
        // The limit is inclusive and measured in all three axes, so a height difference counts as
        // well.
        if (distance <= Number(w[5])) return true;
        problem = std::to_string(distance) + " m off";
        return false;
    }
    // An empty result tells CombatStep to carry on with its own steps for the same object.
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
        // The shot is aimed from the muzzle when one is linked, otherwise from the launcher
        // object's own position.
        const engine::Vector3 from =
            launcher->Muzzle.Get() ? launcher->Muzzle->Position() : go->GetTransform()->Position();
        // Aims one unit above the target's position. The vector keeps its full length: from (0, 1,
        // 0) to a target at (0, 0, 8) it is (0, 0, 8).
        direction = target->GetTransform()->Position() + engine::Vector3(0, 1, 0) - from;
    } else {
        // Here the three words are a direction and not a point to aim at.
        direction = Point(w, 2);
    }
    // Taken before the attack, because the shot is recognised by the cartridge count going down.
    const int before = launcher->AmmoInCartridgeCount();
    launcher->Attack(DunorGame::Character::EntityManager::Instance().Player(), direction);
    std::printf("smoke:   %s fired, %d in the cartridge\n", w[1].c_str(), launcher->AmmoInCartridgeCount());
    // Both signs are required. The falling count ties the result to this attack, for example from
    // 1 to 0, and the projectile shows that something was launched.
    if (launcher->AmmoInCartridgeCount() < before && launcher->LastProjectile()) return true;
    problem = "the launcher did not fire";
    return false;
}
}  // namespace

std::optional<bool> CombatStep(const std::vector<std::string>& w, SmokeResolve resolve,
                               std::string& problem) {
    using DunorGame::Character::HitEntity;
    const std::string& cmd = w[0];
    // Minimum word counts with the command included, so "hit" needs 3: the command, a path and an
    // amount. Zero marks a name not handled here, so a new step needs an entry in this chain as
    // well as a branch below.
    const size_t want = cmd == "hit"                  ? 3
                        : cmd == "expect-health"      ? 4
                        : cmd == "expect-away"        ? 6
                        : cmd == "expect-pool-in-use" ? 3
                        : cmd == "fire"               ? 3
                        : cmd == "fire-dir"           ? 5
                        : cmd == "expect-near"        ? 6
                        : cmd == "remember-health"    ? 2
                        : cmd == "expect-health-kept" ? 2
                        : cmd == "expect-health-lost" ? 4
                                                      : 0;
    // Passed on before the size check, so the other handler judges the arguments of its own steps.
    if (want == 0) return WeaponKindStep(w, resolve, problem);
    if (w.size() < want) {
        problem = "the step needs " + std::to_string(want - 1) + " argument(s)";
        return false;
    }
    // Must come before the object lookup, because its first argument is a template path and not an
    // object in the scene.
    if (cmd == "expect-pool-in-use") {
        engine::GameObject* prefab = engine::ContentLoader::LoadTemplate(w[1]);
        using DunorGame::GlobalComponent::PoolManager;
        if (!prefab || !PoolManager::HasInstance()) {
            problem = prefab ? "the scene has no pool" : "no such template";
            return false;
        }
        const DunorGame::GlobalComponent::PoolConfig* config = PoolManager::Instance()->GetConfig(prefab);
        // A template without a pool configuration counts as 0 in use, so expecting 0 passes for it
        // too.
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
    // The test asks whether there is an answer, not whether it is true: a launcher step that
    // failed is final and must not fall through to the damage steps.
    if (std::optional<bool> done = LauncherStep(w, go, resolve, problem)) return *done;
    if (cmd == "expect-away") {
        const engine::Vector3 from(Number(w[2]), Number(w[3]), Number(w[4]));
        const engine::Vector3 at = go->GetTransform()->Position();
        const float distance = (at - from).Magnitude();
        std::printf("smoke:   %s at (%.2f, %.2f, %.2f), %.2f m away\n", w[1].c_str(), at.x, at.y, at.z,
                    distance);
        // Only a lower limit; an object that flew much farther passes as well.
        if (distance >= Number(w[5])) return true;
        problem = "only " + std::to_string(distance) + " m away";
        return false;
    }
    // The steps from here on read or change health, so an object without this component cannot
    // take part.
    HitEntity* entity = go->GetComponent<HitEntity>();
    if (!entity) {
        problem = "the object has no damageable entity";
        return false;
    }
    if (cmd == "hit") {
        HitEntity* player = DunorGame::Character::EntityManager::Instance().Player();
        // The hit lands half a unit above the object's position.
        const engine::Vector3 at = go->GetTransform()->Position() + engine::Vector3(0, 0.5f, 0);
        // Without a player the hit comes from one unit back along the forward axis, so the
        // direction below is still a proper unit vector. The attacker passed on is then null.
        const engine::Vector3 from =
            player ? player->GetTransform()->Position() : at - engine::Vector3::Forward();
        entity->OnHit(DunorGame::Character::DamageType::Bullet, player, Number(w[2]), at,
                      (at - from).Normalized());
        return true;
    }
    // Keyed by the path as the script writes it, so the later check has to use the same spelling.
    // Entries last for the whole process, and remembering the same path again replaces the old
    // value.
    static std::map<std::string, float> remembered;
    if (cmd == "remember-health") {
        remembered[w[1]] = entity->Health.Current;
        std::printf("smoke:   %s health %.2f remembered\n", w[1].c_str(), entity->Health.Current);
        return true;
    }
    if (cmd == "expect-health-kept") {
        auto it = remembered.find(w[1]);
        std::printf("smoke:   %s health %.2f\n", w[1].c_str(), entity->Health.Current);
        // Exact comparison works because the stored number is a plain copy: untouched health is
        // equal to the last bit, while the smallest loss or gain fails the step.
        if (it != remembered.end() && it->second == entity->Health.Current) return true;
        problem = it == remembered.end() ? "no health was remembered" : "the health changed";
        return false;
    }
    if (cmd == "expect-health-lost") {
        auto it = remembered.find(w[1]);
        // Positive when health went down: 100 remembered and 75 now give 25, which passes for
        // limits 20 and 30. Healing gives a negative loss.
        const float lost = it == remembered.end() ? 0 : it->second - entity->Health.Current;
        std::printf("smoke:   %s lost %.2f health since remembered\n", w[1].c_str(), lost);
        // The lookup is tested again because a missing entry reads as a loss of 0 and would
        // otherwise pass for limits that include 0.
        if (it != remembered.end() && lost >= Number(w[2]) && lost <= Number(w[3])) return true;
        problem = it == remembered.end() ? "no health was remembered" : "it lost " + std::to_string(lost);
        return false;
    }
    // Only expect-health gets this far, since each other name in the chain above has returned.
    const float health = entity->Health.Current;
    std::printf("smoke:   %s health %.2f, %s\n", w[1].c_str(), health, entity->IsDead() ? "dead" : "alive");
    if (health >= Number(w[2]) && health <= Number(w[3])) return true;
    problem = "health is " + std::to_string(health);
    return false;
}

namespace {
// Null both when there is no player and when the player has no controller; WeaponStep reports the
// two cases with the same message.
DunorGame::Weapon::WeaponController* PlayerWeapons() {
    DunorGame::Character::HitEntity* player = DunorGame::Character::EntityManager::Instance().Player();
    return player ? player->GetComponent<DunorGame::Weapon::WeaponController>() : nullptr;
}

// Names are compared exactly, letter case included, and the first match wins.
DunorGame::Weapon::Weapon* PlayerWeapon(DunorGame::Weapon::WeaponController* c, const std::string& name) {
    for (DunorGame::Weapon::Weapon* w : c->GetComponentsInChildren<DunorGame::Weapon::Weapon>(true))
        if (w->GetGameObject()->GetName() == name) return w;
    return nullptr;
}

// Puts a text back together from the split script line with one space between words: from 2, the
// words "expect-text", "Hud", "Game", "over" give "Game over".
std::string Joined(const std::vector<std::string>& w, size_t from) {
    std::string out;
    for (size_t i = from; i < w.size(); ++i) out += (i > from ? " " : "") + w[i];
    return out;
}
}  // namespace

std::optional<bool> WeaponStep(const std::vector<std::string>& w, SmokeResolve resolve,
                               std::string& problem) {
    using namespace DunorGame::Weapon;
    using DunorGame::Character::CharacterController::RangedAttackState;
    const std::string& cmd = w[0];
    // Counts include the command, and 0 hands the line back as unknown. expect-text needs at least
    // one word of text, and further words belong to the same text.
    const size_t want = cmd == "weapon-select" || cmd == "weapon-switch" || cmd == "expect-weapon" ||
                                cmd == "weapon-fire" || cmd == "expect-fire-state" || cmd == "weapon-buy" ||
                                cmd == "shot-trace"
                            ? 2
                        : cmd == "expect-listed" || cmd == "expect-text" ? 3
                        : cmd == "expect-ammo"                           ? 4
                                                                         : 0;
    if (want == 0) return std::nullopt;
    if (w.size() < want) {
        problem = "the step needs " + std::to_string(want - 1) + " argument(s)";
        return false;
    }
    // This step and weapon-buy come before the controller lookup, so they also work while there is
    // no player.
    if (cmd == "expect-text") {
        engine::GameObject* go = resolve(w[1]);
        engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
        if (!text) {
            problem = go ? "the object has no text" : "no such object";
            return false;
        }
        std::printf("smoke:   %s reads \"%s\"%s\n", w[1].c_str(), text->text.c_str(),
                    go->ActiveInHierarchy() ? "" : " (hidden)");
        // A hidden object fails even when its words match; the "(hidden)" in the printed line
        // tells that case from a wrong text.
        if (text->text == Joined(w, 2) && go->ActiveInHierarchy()) return true;
        problem = "the text is \"" + text->text + "\"";
        return false;
    }
    if (cmd == "weapon-buy") {
        if (!PlayerStoreProfile::HasInstance()) {
            problem = "no store profile";
            return false;
        }
        PlayerStoreProfile::Instance()->ChangeWeaponStatus(w[1], true);
        return true;
    }
    WeaponController* c = PlayerWeapons();
    if (!c) {
        problem = "the player has no weapon controller";
        return false;
    }
    // Can be null when nothing is selected, which the steps below report as "nothing" or as no
    // gun.
    Weapon* current = c->CurrentWeapon();
    if (cmd == "weapon-select" || cmd == "weapon-switch") {
        // For weapon-switch, any word other than "right" passes false.
        if (cmd == "weapon-select")
            c->InitWeapon(w[1]);
        else
            c->SwitchWeapon(w[1] == "right");
        // Read again because the call above may have changed the selection. The step succeeds
        // whatever is now selected, so a script that cares has to follow it with expect-weapon.
        current = c->CurrentWeapon();
        std::printf("smoke:   selected %s\n",
                    current ? current->GetGameObject()->GetName().c_str() : "nothing");
        return true;
    }
    if (cmd == "expect-weapon") {
        const std::string name = current ? current->GetGameObject()->GetName() : "nothing";
        std::printf("smoke:   the selected weapon is %s\n", name.c_str());
        if (name == w[1]) return true;
        problem = "the selected weapon is " + name;
        return false;
    }
    if (cmd == "weapon-fire") {
        engine::GameObject* go = resolve(w[1]);
        auto* victim = go ? go->GetComponent<DunorGame::Character::HitEntity>() : nullptr;
        if (!victim) {
            problem = go ? "the object has no damageable entity" : "no such object";
            return false;
        }
        // Both calls are made in the same frame and success is returned without looking at the
        // outcome. A script proves the shot with a later step, such as expect-ammo or a health
        // check.
        c->Attack(victim);
        c->AttackWithWeapon();
        return true;
    }
    if (cmd == "shot-trace") {
        engine::GameObject* go = resolve(w[1]);
        // Casting a null pointer gives null, so no selection and a weapon of another kind both end
        // as "no gun".
        auto* gun = dynamic_cast<RangedWeapon*>(current);
        engine::GameObject* trace = engine::ContentLoader::LoadTemplate("templates/weapons/ShotTrace.json");
        // The order of the tests matters: `gun` is checked before its muzzle is read.
        if (!go || !gun || !gun->Muzzle.Get() || !trace || !WeaponManager::Instance()) {
            problem = !go ? "no such object" : !gun ? "the selected weapon is no gun" : "no trace to show";
            return false;
        }
        const engine::Vector3 from = gun->Muzzle->Position();
        const engine::Vector3 to = go->GetTransform()->Position() + engine::Vector3(0, 0.5f, 0);
        // Direction and length are passed separately: an offset of (0, 0, 10) becomes (0, 0, 1)
        // and 10.
        WeaponManager::Instance()->StartTraceSfx(gun->Muzzle.Get(), trace, (to - from).Normalized(),
                                                 (to - from).Magnitude());
        return true;
    }
    if (cmd == "expect-fire-state") {
        auto* ranged = dynamic_cast<RangedWeapon*>(current);
        if (!ranged) {
            problem = "the selected weapon is no gun";
            return false;
        }
        const RangedAttackState state = ranged->GetRangedAttackState();
        // A state without a registered name gives null, is printed as "?" and matches no word.
        const std::string* name = engine::EnumNames::NameOf(state);
        std::printf("smoke:   fire state %s\n", name ? name->c_str() : "?");
        if (name && *name == w[1]) return true;
        problem = "the fire state is " + (name ? *name : std::string("?"));
        return false;
    }
    // Found by name below the controller, so the steps from here on can inspect a weapon that is
    // not selected.
    Weapon* weapon = PlayerWeapon(c, w[1]);
    if (!weapon) {
        problem = "the player has no weapon " + w[1];
        return false;
    }
    if (cmd == "expect-listed") {
        const bool listed = c->CheckIsThisWeaponControllerWeapon(weapon);
        std::printf("smoke:   %s %s listed\n", w[1].c_str(), listed ? "is" : "is not");
        // Any word other than "true" means the weapon is expected not to be listed.
        if (listed == (w[2] == "true")) return true;
        problem = listed ? "listed" : "not listed";
        return false;
    }
    // Only expect-ammo gets this far, and it needs a weapon with a cartridge.
    auto* ranged = dynamic_cast<RangedWeapon*>(weapon);
    if (!ranged) {
        problem = w[1] + " is no gun";
        return false;
    }
    const int cartridge = ranged->AmmoInCartridgeCount();
    std::printf("smoke:   %s holds %d / %d\n", w[1].c_str(), cartridge, ranged->AmmoOutOfCartridgeCount);
    // Both counts must match exactly: with the arguments 30 and 90, a gun holding 30 in the
    // cartridge and 89 outside it fails.
    if (cartridge == std::atoi(w[2].c_str()) && ranged->AmmoOutOfCartridgeCount == std::atoi(w[3].c_str()))
        return true;
    problem =
        "it holds " + std::to_string(cartridge) + " / " + std::to_string(ranged->AmmoOutOfCartridgeCount);
    return false;
}

}  // namespace app
