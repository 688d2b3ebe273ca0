/*
 * Drives the script steps in which the player shoots an NPC, an NPC smashes the ground, or an NPC
 * must lie as its ragdoll. RobotStep checks the command and its argument count, finds the NPC by
 * its picked name and hands over to ShootAt or ExpectSmash, or judges the ragdoll itself.
 * ExpectSmash is the one that runs frames: it watches the animator for the clip and the blast's
 * pool for the returned copy. The shot and the ragdoll check finish within the current frame.
 */
#include "app/SmokeRobot.h"

#include <cstdio>
#include <cstdlib>

#include "app/SmokeCombatNpc.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/Player.h"
#include "game/core/pool/PoolConfig.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/animation/SmartHumanoidAnimationController.h"
#include "game/npc/base/BaseNPC.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/kinds/RangedWeapon.h"

namespace app {

namespace {

using DunorGame::Enemy::BaseNPC;
using DunorGame::GlobalComponent::PoolConfig;
using DunorGame::GlobalComponent::PoolManager;

// An NPC without an animator counts as not smashing. Layer 0 is the layer asked for the clip.
bool Smashing(const BaseNPC* npc) {
    const engine::Animator* a = npc->NPCAnimator.Get();
    return a && a->GetCurrentAnimatorStateInfo(0).IsName("GroundSmash");
}

// Idle copies in the template's pool and copies out of it; -1 each while it has no pool yet.
struct PoolCounts {
    // Starting at -1 keeps "no pool yet" apart from an existing pool with nothing idle, which
    // reads 0.
    int idle = -1;
    int inUse = -1;
};

PoolCounts Counts(engine::GameObject* prefab) {
    PoolConfig* config = PoolManager::HasInstance() ? PoolManager::Instance()->GetConfig(prefab) : nullptr;
    if (!config) return {};
    // Idle copies are counted as the children of the pool's holder object; without a holder the
    // pool has none idle.
    const engine::GameObject* holder = config->Wrapper();
    return {holder ? static_cast<int>(holder->GetTransform()->ChildCount()) : 0, config->ItemsInUse()};
}

// Passes when at least one smash starts during the wait and the blast's pool ends with an idle
// copy and none in use.
bool ExpectSmash(BaseNPC* npc, float seconds, const std::function<void()>& tick, std::string& problem) {
    auto* brain = npc->CurrentController();
    auto* body = brain ? brain->GetComponent<DunorGame::Enemy::SmartHumanoidAnimationController>() : nullptr;
    // The template comes from the NPC's own animation controller, so the pool examined is the one
    // for this NPC's blast.
    engine::GameObject* blast = body ? body->SmashPrefab.Get() : nullptr;
    if (!blast) {
        problem = "the NPC's body has no smash";
        return false;
    }
    // Taken before any frame runs; it serves the printed line and does not enter the verdict.
    const PoolCounts before = Counts(blast);
    int smashes = 0;
    // A smash already playing at the start is not counted, since smashes are counted where the
    // state changes from not smashing to smashing.
    bool was = Smashing(npc);
    // The limit is game time, not a number of frames.
    const float until = engine::Time::GameTime() + seconds;
    PoolCounts now = before;
    // The smash's event lands half-way through the clip: the blast is out and back within one frame.
    while (engine::Time::GameTime() < until) {
        tick();
        const bool is = Smashing(npc);
        if (is && !was) ++smashes;
        was = is;
        now = Counts(blast);
        // Ends the wait early, but not before the clip is over, so the NPC is out of its smash
        // when the next step runs.
        if (smashes > 0 && now.idle > 0 && now.inUse == 0 && !is) break;
    }
    std::printf("smoke:   %s smashed %d times; %s pool: %d idle, %d in use (before %d idle)\n",
                npc->GetGameObject()->GetName().c_str(), smashes, blast->GetName().c_str(), now.idle,
                now.inUse, before.idle);
    if (smashes == 0) {
        problem = "the model never played its smash";
        return false;
    }
    if (now.idle <= 0 || now.inUse != 0) {
        problem = "no blast came from the smash's pool and back";
        return false;
    }
    return true;
}

bool ShootAt(BaseNPC* npc, std::string& problem) {
    using DunorGame::Character::PlayerInteractionsManager;
    DunorGame::Character::Player* player =
        PlayerInteractionsManager::HasInstance() ? PlayerInteractionsManager::Instance().Player() : nullptr;
    DunorGame::Weapon::WeaponController* weapons = player ? player->WeaponController() : nullptr;
    // The cast gives null for a weapon that is not ranged, so empty hands and a melee weapon fail
    // the same way.
    auto* gun = weapons ? dynamic_cast<DunorGame::Weapon::RangedWeapon*>(weapons->CurrentWeapon()) : nullptr;
    if (!gun || !npc->StatusNpc) {
        problem = gun ? "the NPC has no status" : "the player holds no gun";
        return false;
    }
    // From the muzzle at the NPC's aim point, as an NPC's gun aims.
    gun->Attack(player, npc->StatusNpc.Get());
    return true;
}

}  // namespace

std::optional<bool> RobotStep(const std::vector<std::string>& w, SmokeResolve,
                              const std::function<void()>& tick, std::string& problem) {
    const std::string& cmd = w[0];
    // Word counts include the command itself: expect-smash NAME SECONDS makes 3. Zero marks a
    // command that belongs to some other step handler.
    const size_t want = cmd == "expect-smash"                                   ? 3
                        : cmd == "expect-npc-down" || cmd == "player-shoot-npc" ? 2
                                                                                : 0;
    if (want == 0) return std::nullopt;
    if (w.size() < want) {
        problem = "the step needs " + std::to_string(want - 1) + " argument(s)";
        return false;
    }
    BaseNPC* npc = PickedNpc(w[1]);
    if (!npc) {
        problem = "no NPC picked by that name";
        return false;
    }
    if (cmd == "player-shoot-npc") return ShootAt(npc, problem);
    if (cmd == "expect-smash")
        return ExpectSmash(npc, static_cast<float>(std::atof(w[2].c_str())), tick, problem);
    auto* status = dynamic_cast<DunorGame::Enemy::HumanoidStatusNPC*>(npc->StatusNpc.Get());
    // Both halves are needed: a ragdoll must be present and the animated body switched off, or two
    // bodies would pass as one.
    const bool down = status && status->CurrentRagdoll() && !npc->GetGameObject()->ActiveSelf();
    std::printf("smoke:   %s %s\n", w[1].c_str(), down ? "lies as its ragdoll" : "is not down");
    if (down) return true;
    problem = "the NPC is not lying as its ragdoll";
    return false;
}

}  // namespace app
