/*
 * Carries out script steps that test an NPC's knock-down and recovery. RagdollStep turns down
 * other commands, looks for the NPC among the spawned ones and then by scene path, and branches on
 * the command. The wake-up and walking steps run frames through tick until their condition holds
 * or the frame limit is reached, while the receiver step judges the present moment without running
 * a frame. A failed step leaves its reason in problem.
 */
#include "app/SmokeRagdoll.h"

#include <cstdio>
#include <cstdlib>

#include "app/SmokeNpc.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/npc/ragdoll/RagdollDamageReciever.h"
#include "game/npc/ragdoll/RagdollStatus.h"
#include "game/npc/ragdoll/RagdollWakeUper.h"
#include "game/npc/status/HumanoidStatusNPC.h"

namespace app {

namespace {

// The 20 seconds of the waiting steps, counted in frames at 60 a second.
constexpr int kWaitFrames = 1200;

using DunorGame::Enemy::HumanoidStatusNPC;
using DunorGame::Enemy::RagdollState;
using DunorGame::Enemy::RagdollStatus;
using DunorGame::Enemy::RagdollWakeUper;

const char* StateName(RagdollState s) {
    switch (s) {
        case RagdollState::Animated:
            return "Animated";
        case RagdollState::Ragdolled:
            return "Ragdolled";
        case RagdollState::BlendToAnim:
            return "BlendToAnim";
    }
    return "?";
}

}  // namespace

std::optional<bool> RagdollStep(const std::vector<std::string>& w, SmokeResolve resolve,
                                const std::function<void()>& tick, std::string& problem) {
    const std::string& cmd = w[0];
    if (cmd != "expect-wake" && cmd != "expect-recievers" && cmd != "expect-walks-on") return std::nullopt;
    if (w.size() < 3) {
        problem = "the step needs 2 arguments";
        return false;
    }
    // A spawned NPC killed as it lay is back in its pool, where no scene path reaches it.
    engine::GameObject* go = SpawnedNpc(w[1]);
    if (!go) go = resolve(w[1]);
    auto* npc = go ? go->GetComponent<HumanoidStatusNPC>() : nullptr;
    if (!npc) {
        problem = go ? "the object is no NPC" : "no such object";
        return false;
    }
    if (cmd == "expect-wake") {
        // Fetches the wake-up anew on every call, because it may go back to its pool between two
        // frames; a pointer kept across ticks could then be stale.
        auto state = [&]() -> std::string {
            RagdollWakeUper* wakeUper = npc->CurrentWakeUper();
            return wakeUper ? StateName(wakeUper->CurrentState) : "none";
        };
        // The state is tested before each tick, so a state already reached passes without running
        // a frame.
        for (int i = 0; i < kWaitFrames && state() != w[2]; ++i) tick();
        std::printf("smoke:   %s's ragdoll is %s\n", w[1].c_str(), state().c_str());
        if (state() == w[2]) return true;
        problem = "the wake-up is " + state();
        return false;
    }
    if (cmd == "expect-walks-on") {
        const engine::Vector3 from = npc->GetTransform()->Position();
        const float metres = static_cast<float>(std::atof(w[2].c_str()));
        // Straight-line distance from the start, height included, so an NPC that circles back
        // loses distance again.
        auto walked = [&] { return (npc->GetTransform()->Position() - from).Magnitude(); };
        for (int i = 0; i < kWaitFrames && walked() < metres; ++i) tick();
        // Judged once, after the wait: an NPC that covers the distance but is then inactive or on
        // a ragdoll fails.
        const bool standing = npc->GetGameObject()->ActiveInHierarchy() && !npc->CurrentRagdoll();
        std::printf("smoke:   %s walked %.2f m%s\n", w[1].c_str(), walked(),
                    standing ? "" : ", not standing");
        if (walked() >= metres && standing) return true;
        problem = "the NPC did not walk on";
        return false;
    }
    RagdollWakeUper* wakeUper = npc->CurrentWakeUper();
    RagdollStatus* status = wakeUper ? wakeUper->GetComponent<RagdollStatus>() : nullptr;
    if (!status) {
        problem = "the NPC lies on no ragdoll status";
        return false;
    }
    size_t heads = 0;
    // Empty entries are not counted as heads, yet they do count towards the total compared with N.
    for (const auto& r : status->DamageRecievers())
        if (r && r->DamageMultiplier == RagdollStatus::HeadDamageMultiplier) ++heads;
    const size_t want = static_cast<size_t>(std::atoi(w[2].c_str()));
    std::printf("smoke:   %s's ragdoll has %zu bone receivers, %zu five-fold\n", w[1].c_str(),
                status->DamageRecievers().size(), heads);
    // N includes the head: for N = 11 there must be 11 entries, exactly one of them with the
    // head's multiplier.
    if (status->DamageRecievers().size() == want && heads == 1) return true;
    problem = "the receivers are not as expected";
    return false;
}

}  // namespace app
