/*
 * Runs script steps that shoot an NPC's body part, knock the NPC over, or check that it drowned,
 * floats or greets. NpcPartsStep checks the word count, then branches on the command; branches
 * that wait call tick once per frame until their condition holds or the frames run out. Bodies is
 * the state kept between steps: knock-into files the ragdoll under the NPC's script name, and
 * expect-drowned and expect-floating read it back, so they need an earlier knock-into with the
 * same name. A failed step leaves its reason in problem.
 */
#include "app/SmokeNpcParts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/Player.h"
#include "game/characters/targeting/TargetManager.h"
#include "game/npc/base/TalkingObject.h"
#include "game/npc/parts/BodyPartDamageReciever.h"
#include "game/npc/ragdoll/RagdollDrowning.h"
#include "game/npc/status/HumanoidStatusNPC.h"

namespace app {

namespace {

// At the 60 frames per second that the SECONDS arguments are converted with, this is 20 seconds.
constexpr int kWaitFrames = 1200;
constexpr float kShotDistance = 4;

using DunorGame::Character::HitEntity;
using DunorGame::Enemy::BodyPartDamageReciever;
using DunorGame::Enemy::HumanoidStatusNPC;
using DunorGame::Enemy::RagdollDrowning;
using engine::Vector3;

// Text that does not begin with a number reads as 0, with no error raised.
float Number(const std::string& s) {
    return static_cast<float>(std::atof(s.c_str()));
}

// The ragdoll each NPC was knocked into, by the name the script used: the NPC drops it when it dies.
std::map<std::string, engine::Ref<engine::GameObject>>& Bodies() {
    // The static map outlives each step, which lets a later step find the body after the NPC
    // itself has gone back to its pool.
    static std::map<std::string, engine::Ref<engine::GameObject>> bodies;
    return bodies;
}

// Null covers three cases alike: no knock-into used this name, the stored reference no longer
// gives an object, or the body has no RagdollDrowning. Callers ask again after each tick instead
// of keeping the pointer.
RagdollDrowning* Floating(const std::string& name) {
    auto found = Bodies().find(name);
    engine::GameObject* body = found != Bodies().end() ? found->second.Get() : nullptr;
    return body ? body->GetComponentInChildren<RagdollDrowning>(true) : nullptr;
}

// Works in two stages: a targeting query finds what the shot meets, and only if that is the
// requested part is the damage dealt through OnHit. w[2] is the part's path under the NPC, w[3]
// the damage.
bool ShootPart(HumanoidStatusNPC* npc, const std::vector<std::string>& w, std::string& problem) {
    engine::Transform* partAt = npc->GetTransform()->Find(w[2]);
    auto* part = partAt ? partAt->GetGameObject()->GetComponent<BodyPartDamageReciever>() : nullptr;
    auto* collider = partAt ? partAt->GetGameObject()->GetComponent<engine::Collider>() : nullptr;
    auto* targeting = DunorGame::Character::TargetManager::Instance();
    using Hub = DunorGame::Character::PlayerInteractionsManager;
    DunorGame::Character::Player* player = Hub::HasInstance() ? Hub::Instance().Player() : nullptr;
    if (!part || !collider || !targeting || !player) {
        problem = !part || !collider ? "no body part with a collider there" : "no targeting or no player";
        return false;
    }
    const Vector3 aim = collider->GetBounds().center;
    // The shot starts in front of the NPC and flies back at it. With the NPC facing +z and the aim
    // at (0, 1, 0), it starts at (0, 1, 4) and its direction is (0, 0, -4).
    const Vector3 from = aim + npc->GetTransform()->Forward() * kShotDistance;
    const auto& result = targeting->ShootFromAt(player, from, aim - from);
    HitEntity* hit = result.HitEntity.Get();
    // Must be read before OnHit, because the amount passed on is worked out as the drop in health.
    const float before = npc->Health.Current;
    std::printf("smoke:   the shot met %s\n",
                result.TargetObject ? result.TargetObject->GetName().c_str() : "nothing");
    // Meeting another part of the same NPC fails too, and no damage is dealt in that case.
    if (hit != part || result.TargetType != DunorGame::Character::TargetType::Enemy) {
        problem = "the shot did not land on the part as an enemy's";
        return false;
    }
    // As the player's gun deals a shot that landed.
    hit->OnHit(DunorGame::Character::DamageType::Bullet, player, Number(w[3]), result.HitPosition,
               result.HitVector);
    // If health falls from 100 to 80 on a DAMAGE of 10, this prints 20.0 of 10.0.
    std::printf("smoke:   the part passed on %.1f of %.1f (x%.2f)\n", before - npc->Health.Current,
                Number(w[3]), part->DamageCounter);
    return true;
}

}  // namespace

std::optional<bool> NpcPartsStep(const std::vector<std::string>& w, SmokeResolve resolve,
                                 const std::function<void()>& tick, std::string& problem) {
    const std::string& cmd = w[0];
    // Counts the command word as well, hence the minus one in the message below. Zero means the
    // command belongs to another group of steps, and the empty result tells the caller so.
    size_t want = 0;
    if (cmd == "expect-drowned") want = 2;
    if (cmd == "shoot-part" || cmd == "expect-greeting") want = 4;
    if (cmd == "knock-into" || cmd == "expect-floating") want = 5;
    if (want == 0) return std::nullopt;
    if (w.size() < want) {
        problem = "the step needs " + std::to_string(want - 1) + " argument(s)";
        return false;
    }
    // Handled before the NPC is resolved, as it needs nothing but the stored body.
    if (cmd == "expect-floating") {
        const float low = Number(w[2]), high = Number(w[3]);
        auto height = [&]() -> std::optional<float> {
            RagdollDrowning* f = Floating(w[1]);
            if (!f || !f->IsInit()) return std::nullopt;
            // The wake-up puts it on the hips; a drowned NPC's own body carries it on its root.
            engine::Transform* hips = f->GetTransform()->Find("metarig/hips");
            return (hips ? hips : f->GetTransform())->Position().y;
        };
        // Measures anew on every call, since each tick can move the body. A missing or
        // uninitialised body has no height and so counts as outside.
        auto within = [&] { return height() && *height() >= low && *height() <= high; };
        for (int i = 0; i < kWaitFrames && !within(); ++i) tick();
        const int hold = static_cast<int>(Number(w[4]) * 60);
        float lowest = height().value_or(0), highest = lowest;
        // Stops at the first frame outside the range, and the check after the loop then fails the
        // step. With a range of 0.5 to 1.0, hips that rise to 1.2 end the hold early and 1.2 is
        // printed as the highest.
        for (int k = 0; k < hold && within(); ++k) {
            tick();
            // The tick may have taken the body away; reading the empty height below would then be
            // undefined.
            if (!height()) break;
            lowest = std::min(lowest, *height());
            highest = std::max(highest, *height());
        }
        std::printf("smoke:   %s's hips hang between %.2f and %.2f\n", w[1].c_str(), lowest, highest);
        if (within()) return true;
        problem = "the body does not float there";
        return false;
    }
    // May find nothing without failing yet: expect-drowned accepts a missing NPC, while the steps
    // after it do not.
    engine::GameObject* go = resolve(w[1]);
    auto* npc = go ? go->GetComponent<HumanoidStatusNPC>() : nullptr;
    if (cmd == "expect-drowned") {
        // The NPC is back in its pool by now: the body knows the rest.
        auto drowned = [&] { return Floating(w[1]) != nullptr && (!npc || npc->Dead); };
        for (int i = 0; i < kWaitFrames && !drowned(); ++i) tick();
        RagdollDrowning* f = Floating(w[1]);
        std::printf("smoke:   %s %s%s\n", w[1].c_str(), drowned() ? "drowned" : "did not drown",
                    f ? (", its body floats at " + std::to_string(f->WaterHight()) + " on " +
                         f->GetGameObject()->GetName())
                            .c_str()
                      : "");
        if (drowned()) return true;
        problem = "the body did not drown";
        return false;
    }
    if (!npc) {
        problem = go ? "the object is no NPC" : "no such object";
        return false;
    }
    if (cmd == "shoot-part") return ShootPart(npc, w, problem);
    if (cmd == "knock-into") {
        npc->ReplaceOnRagdoll(true, Vector3(Number(w[2]), Number(w[3]), Number(w[4])));
        // The ragdoll is there to store only after ReplaceOnRagdoll. A second knock-into under the
        // same name replaces the earlier body.
        Bodies()[w[1]] = npc->CurrentRagdoll();
        if (npc->CurrentRagdoll()) return true;
        problem = "the NPC did not fall";
        return false;
    }
    auto* voice = go->GetComponent<DunorGame::Enemy::TalkingObject>();
    if (!voice) {
        problem = "the NPC has no voice";
        return false;
    }
    // Any change from this value is taken as an attempt to greet.
    const float before = voice->NextAvaibleTalkTime();
    const bool wantGreeting = w[2] == "true";
    const int frames = static_cast<int>(Number(w[3]) * 60);
    // An attempt ends the wait at once, whereas silence has to last the whole time: SECONDS of 3
    // means 180 frames without a change.
    for (int i = 0; i < frames && voice->NextAvaibleTalkTime() == before; ++i) tick();
    const bool tried = voice->NextAvaibleTalkTime() != before;
    std::printf("smoke:   %s %s\n", w[1].c_str(), tried ? "greeted the player" : "kept quiet");
    if (tried == wantGreeting) return true;
    problem = tried ? "the NPC greeted" : "the NPC did not greet";
    return false;
}

}  // namespace app
