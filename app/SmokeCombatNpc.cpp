/*
 * Runs script steps that pick an NPC, make the player shoot or kill it, and check how its combat
 * brain, faction, health and drops respond. A script first names an NPC with npc-pick; later steps
 * find it by that name in a map that lives as long as the program. CombatNpcStep checks the word
 * count, then handles the steps that need no earlier pick, then looks up the name for the rest.
 * Steps about a brain's behaviour poll through Wait, which advances the game by calling tick,
 * while the others act or read once and return. A failed step returns false with the reason in
 * problem.
 */
#include "app/SmokeCombatNpc.h"

#include <cstdlib>
#include <limits>
#include <map>

#include "app/SmokeNames.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/characters/factions/FactionsManager.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/Player.h"
#include "game/npc/base/BaseNPC.h"
#include "game/npc/brain/SmartHumanoidController.h"
#include "game/npc/status/BaseStatusNPC.h"
#include "game/progression/pickups/PickUp.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/kinds/Weapon.h"

namespace app {

namespace {

// The upper limit of ticks in one Wait. It equals the 20 s promised in the step list when a tick
// is one frame at 60 frames a second: 1200 / 60 = 20.
constexpr int kWaitFrames = 1200;

using DunorGame::Character::Faction;
using DunorGame::Character::HitEntity;
using DunorGame::Enemy::BaseNPC;
using DunorGame::Enemy::SmartHumanoidController;

// What the script knows of one named NPC. The entry stays in the map after the NPC is gone, so
// expect-drops can still use the place of death.
struct Picked {
    // Can become empty while the entry stays, so users call Get() and test the result.
    engine::Ref<BaseNPC> npc;
    // Set only by npc-kill, so expect-drops makes sense only after that step has run for the same
    // name.
    engine::Vector3 diedAt;
};

// The function-local static is built on first use and keeps the picks from one step call to the
// next.
std::map<std::string, Picked>& Picks() {
    static std::map<std::string, Picked> picks;
    return picks;
}

// Reads three consecutive words from index i as x, y and z. The caller must have checked that i +
// 2 is in range. Text that is no number reads as 0, because atof reports no error.
engine::Vector3 Point(const std::vector<std::string>& w, size_t i) {
    return {static_cast<float>(std::atof(w[i].c_str())), static_cast<float>(std::atof(w[i + 1].c_str())),
            static_cast<float>(std::atof(w[i + 2].c_str()))};
}

// Looks the name up among the enum's registered values. On an unregistered type or an unknown name
// it returns false and leaves faction untouched, so callers must test the result before using it.
bool ParseFaction(const std::string& name, Faction& faction) {
    const engine::TypeInfo* type = engine::TypeRegistry::Of<Faction>();
    long long value = 0;
    if (!type || !type->EnumValue(name, value)) return false;
    faction = static_cast<Faction>(value);
    return true;
}

// Null without an interactions manager, and callers also test for a null player before going on.
DunorGame::Character::Player* ThePlayer() {
    using DunorGame::Character::PlayerInteractionsManager;
    return PlayerInteractionsManager::HasInstance() ? PlayerInteractionsManager::Instance().Player()
                                                    : nullptr;
}

// The cast tells fighting from quiet: it gives null for a missing NPC, for one without a
// controller and for one running another kind of controller.
SmartHumanoidController* BrainOf(BaseNPC* npc) {
    return npc ? dynamic_cast<SmartHumanoidController*>(npc->CurrentController()) : nullptr;
}

// Tests the condition before each tick, so one that already holds costs no game time.
bool Wait(const std::function<bool()>& done, const std::function<void()>& tick) {
    for (int i = 0; i < kWaitFrames; ++i) {
        if (done()) return true;
        tick();
    }
    // The loop ends on a tick, so this last test catches a condition that the 1200th tick made
    // true.
    return done();
}

}  // namespace

// Uses find rather than operator[], so asking for an unknown name adds no empty entry to the
// picks.
BaseNPC* PickedNpc(const std::string& name) {
    const auto found = Picks().find(name);
    return found == Picks().end() ? nullptr : found->second.npc.Get();
}

std::optional<bool> CombatNpcStep(const std::vector<std::string>& w, SmokeResolve resolve,
                                  const std::function<void()>& tick, std::string& problem) {
    // The counts include the command word itself: npc-pick has five arguments and therefore 6. For
    // expect-brain the optional last word is left out of the count.
    static const std::map<std::string, size_t> kArgs = {{"npc-pick", 6},
                                                        {"player-shoot", 4},
                                                        {"expect-brain", 2},
                                                        {"expect-brain-target", 3},
                                                        {"expect-quiet", 2},
                                                        {"expect-brain-attack", 2},
                                                        {"npc-kill", 2},
                                                        {"expect-npc-health", 4},
                                                        {"expect-npc-faction", 3},
                                                        {"expect-drops", 3},
                                                        {"expect-player-relation", 4},
                                                        {"expect-faction-fight", 3},
                                                        {"player-near", 4},
                                                        {"player-shoot-near", 2}};
    const std::string& cmd = w[0];
    // Goes on only when KnownStep answers true; an empty or false answer is passed to the caller
    // as it is. The fixed indices into w below rely on this check.
    if (std::optional<bool> known = KnownStep(kArgs, w, problem); !known || !*known) return known;
    if (cmd == "npc-pick") {
        Faction faction{};
        if (!ParseFaction(w[2], faction)) {
            problem = "unknown faction " + w[2];
            return false;
        }
        const engine::Vector3 at = Point(w, 3);
        BaseNPC* best = nullptr;
        float bestDistance = std::numeric_limits<float>::infinity();
        // Keeps the nearest match while walking the objects. NPCs without a status, dead ones and
        // other factions are skipped, and the strict comparison lets the first of two equally near
        // NPCs win.
        engine::Runtime::Get().ForEachObject(false, [&](engine::GameObject* o) {
            auto* npc = o->GetComponent<BaseNPC>();
            if (!npc || !npc->StatusNpc || npc->StatusNpc->Dead || npc->StatusNpc->Faction != faction)
                return true;
            const float d = engine::Vector3::Distance(o->GetTransform()->Position(), at);
            if (d < bestDistance) bestDistance = d, best = npc;
            return true;
        });
        if (!best) {
            problem = "no living NPC of that faction";
            return false;
        }
        // Picking again under a used name replaces the NPC and also discards the place of death
        // noted for the former one.
        Picks()[w[1]] = {best, {}};
        return true;
    }
    if (cmd == "player-shoot") {
        DunorGame::Character::Player* player = ThePlayer();
        DunorGame::Weapon::WeaponController* weapons = player ? player->WeaponController() : nullptr;
        DunorGame::Weapon::Weapon* gun = weapons ? weapons->CurrentWeapon() : nullptr;
        if (!gun) {
            problem = "the player holds no weapon";
            return false;
        }
        // The shot is reckoned from one unit above the player's position. With the player at (0,
        // 0, 0) and the target point (0, 1, 10) the direction is (0, 0, 10); it is not normalised.
        const engine::Vector3 from = player->GetTransform()->Position() + engine::Vector3::Up();
        gun->Attack(player, Point(w, 1) - from);
        return true;
    }
    if (cmd == "expect-faction-fight") {
        Faction a{}, b{};
        if (!ParseFaction(w[1], a) || !ParseFaction(w[2], b)) {
            problem = "unknown faction";
            return false;
        }
        // True while some NPC of faction a has an enemy target of faction b. The reverse case, b
        // targeting a, does not count.
        auto fighting = [&] {
            bool found = false;
            engine::Runtime::Get().ForEachObject(false, [&](engine::GameObject* o) {
                auto* npc = o->GetComponent<BaseNPC>();
                SmartHumanoidController* brain = BrainOf(npc);
                HitEntity* target = brain ? brain->EnemyTarget() : nullptr;
                // A target exists only if both npc and brain do, so testing it first guards the
                // reads through npc.
                found = target && npc->StatusNpc && npc->StatusNpc->Faction == a && target->Faction == b;
                // Ends the walk at the first match. Since found is assigned anew for each object,
                // going on would let a later NPC overwrite the true result.
                return !found;
            });
            return found;
        };
        if (Wait(fighting, tick)) return true;
        problem = "no NPC of the first faction takes on one of the second; their brains see";
        // Adds one bracketed list per brain of the first faction to the message, so the log shows
        // whether an enemy was in sight but not chosen, or not seen at all.
        engine::Runtime::Get().ForEachObject(false, [&](engine::GameObject* o) {
            auto* npc = o->GetComponent<BaseNPC>();
            SmartHumanoidController* brain = BrainOf(npc);
            if (!brain || !npc->StatusNpc || npc->StatusNpc->Faction != a) return true;
            problem += " [";
            for (const auto& t : brain->TargetsInSight())
                if (const engine::Object* e = t.Get()) problem += " " + e->GetName();
            problem += " ]";
            return true;
        });
        return false;
    }
    if (cmd == "expect-player-relation") {
        Faction faction{};
        if (!ParseFaction(w[1], faction) || !DunorGame::Character::FactionsManager::HasInstance()) {
            problem = "unknown faction or no factions manager";
            return false;
        }
        const float value =
            DunorGame::Character::FactionsManager::Instance().GetPlayerRelationsValue(faction);
        const float lo = static_cast<float>(std::atof(w[2].c_str()));
        const float hi = static_cast<float>(std::atof(w[3].c_str()));
        // Both bounds are inclusive, and the value is read once without waiting for it to change.
        if (value >= lo && value <= hi) return true;
        problem = "the relation is " + std::to_string(value);
        return false;
    }

    // From here on w[1] must name an earlier pick. The steps above either create the pick or use
    // that word for something else, so they have to stay before this lookup.
    const auto pick = Picks().find(w[1]);
    if (pick == Picks().end()) {
        problem = "no NPC picked as " + w[1];
        return false;
    }
    Picked& picked = pick->second;
    if (cmd == "npc-kill") {
        BaseNPC* npc = picked.npc.Get();
        DunorGame::Character::Player* player = ThePlayer();
        if (!npc || !npc->StatusNpc || !player) {
            problem = "the NPC or the player is gone";
            return false;
        }
        // Noted before the hit, so that whatever the death does to the NPC's transform cannot
        // shift the spot expect-drops searches.
        picked.diedAt = npc->GetTransform()->Position();
        HitEntity* status = npc->StatusNpc.Get();
        // Twice the current health leaves a margin: an NPC with 80 health is hit for 160 and would
        // still die if half were absorbed.
        status->OnHit(DunorGame::Character::DamageType::Bullet, player, status->Health.Current * 2,
                      picked.diedAt + engine::Vector3::Up(), npc->GetTransform()->Forward() * -1);
        // Read straight after the hit with no tick between, so the death has to register within
        // OnHit itself.
        if (status->Dead) return true;
        problem = "the NPC survived";
        return false;
    }
    if (cmd == "player-near") {
        BaseNPC* npc = picked.npc.Get();
        DunorGame::Character::Player* player = ThePlayer();
        if (!npc || !player) {
            problem = "the NPC or the player is gone";
            return false;
        }
        // The offset follows the world axes, not the NPC's facing, and keeps its height. An NPC at
        // (10, 0, 5) with the arguments 2 and -3 puts the player at (12, 0, 2).
        const engine::Vector3 at =
            npc->GetTransform()->Position() + engine::Vector3(static_cast<float>(std::atof(w[2].c_str())), 0,
                                                              static_cast<float>(std::atof(w[3].c_str())));
        // Off and on again, so that the body lands there with no velocity and the triggers see it anew.
        player->GetGameObject()->SetActive(false);
        player->GetTransform()->SetPosition(at);
        player->GetGameObject()->SetActive(true);
        return true;
    }
    if (cmd == "player-shoot-near") {
        BaseNPC* npc = picked.npc.Get();
        DunorGame::Character::Player* player = ThePlayer();
        DunorGame::Weapon::WeaponController* weapons = player ? player->WeaponController() : nullptr;
        DunorGame::Weapon::Weapon* gun = weapons ? weapons->CurrentWeapon() : nullptr;
        if (!npc || !gun) {
            problem = "the NPC is gone or the player holds no weapon";
            return false;
        }
        // Into the pavement two metres to the NPC's right: a warning shot, nobody hit.
        const engine::Vector3 aim = npc->GetTransform()->Position() + npc->GetTransform()->Right() * 2;
        // Reckoned from the same raised point as player-shoot, so on level ground the shot slopes
        // down. From (0, 0, 0) to an aim of (2, 0, 10) the direction is (2, -1, 10).
        gun->Attack(player, aim - (player->GetTransform()->Position() + engine::Vector3::Up()));
        return true;
    }
    // Counts the pick-ups around the spot whatever their origin, so ones that lay there before the
    // kill count too. More than the wanted number also passes.
    if (cmd == "expect-drops") {
        const int want = std::atoi(w[2].c_str());
        int count = 0;
        engine::Runtime::Get().ForEachObject(false, [&](engine::GameObject* o) {
            if (o->GetComponent<DunorGame::PickUps::PickUp>() &&
                engine::Vector3::Distance(o->GetTransform()->Position(), picked.diedAt) <= 3)
                ++count;
            return true;
        });
        if (count >= want) return true;
        problem = std::to_string(count) + " pick-up(s) there";
        return false;
    }
    // Enough for the two steps that read once. The waiting steps below call Get() again on each
    // test, because a tick may remove the NPC.
    BaseNPC* npc = picked.npc.Get();
    if (cmd == "expect-npc-health") {
        // Read from the status, which outlives the NPC's trip back to its pool.
        const HitEntity* status = npc ? npc->StatusNpc.Get() : nullptr;
        const float lo = static_cast<float>(std::atof(w[2].c_str()));
        const float hi = static_cast<float>(std::atof(w[3].c_str()));
        if (status && status->Health.Current >= lo && status->Health.Current <= hi) return true;
        problem = status ? "its health is " + std::to_string(status->Health.Current) : "the NPC is gone";
        return false;
    }
    if (cmd == "expect-npc-faction") {
        Faction faction{};
        if (npc && npc->StatusNpc && ParseFaction(w[2], faction) && npc->StatusNpc->Faction == faction)
            return true;
        problem = "another faction, or the NPC is gone";
        return false;
    }
    if (cmd == "expect-brain") {
        // The third word is optional, so the size is tested before it is read. Without it a brain
        // in either mood passes.
        const bool aggressive = w.size() > 2 && w[2] == "aggressive";
        if (Wait(
                [&] {
                    SmartHumanoidController* brain = BrainOf(picked.npc.Get());
                    return brain && (!aggressive || brain->IsAgressive);
                },
                tick))
            return true;
        problem = "the NPC does not run an aggressive combat brain";
        return false;
    }
    if (cmd == "expect-brain-attack") {
        if (Wait(
                [&] {
                    SmartHumanoidController* brain = BrainOf(picked.npc.Get());
                    // Asked again before each tick, which gives the NPC frames in which to reach
                    // its target.
                    return brain && brain->AttackEnemy();
                },
                tick))
            return true;
        problem = "the brain never attacks";
        return false;
    }
    if (cmd == "expect-quiet") {
        if (Wait(
                [&] {
                    BaseNPC* n = picked.npc.Get();
                    // Requires a controller that is not the combat brain; an NPC that is gone or
                    // has no controller does not count as quiet.
                    return n && n->CurrentController() && !BrainOf(n);
                },
                tick))
            return true;
        problem = "the NPC still fights";
        return false;
    }
    if (cmd == "expect-brain-target") {
        // Resolved once before the wait, so a wrong path fails at once rather than after 1200
        // ticks. During the wait the pointer is only compared, not followed.
        engine::GameObject* go = resolve(w[2]);
        HitEntity* target = go ? go->GetComponent<HitEntity>() : nullptr;
        if (!target) {
            problem = "no entity at " + w[2];
            return false;
        }
        if (Wait(
                [&] {
                    SmartHumanoidController* brain = BrainOf(picked.npc.Get());
                    return brain && brain->EnemyTarget() == target;
                },
                tick))
            return true;
        problem = "the brain never took that target";
        return false;
    }
    // Reached only by a command that is in kArgs but has no branch above, so a new table entry
    // needs its own branch too.
    return std::nullopt;
}

}  // namespace app
