/*
 * Checks pedestrians on their sidewalk lanes and the objects held by respawn points. Walkers scans
 * the live objects for pooled pedestrians that have a lane segment, and OffLane measures how far
 * one has strayed from it. remember-walkers stores starting positions that expect-walkers-moved
 * compares with later, so it must run first, with game time passing in between. The remaining
 * steps resolve an object by path and switch it, kill what it holds or wait for its state.
 */
#include "app/SmokePedestrians.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/characters/damage/HitEntity.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/respawn/ObjectRespawner.h"
#include "game/npc/base/BaseNPC.h"
#include "game/npc/controllers/PedestrianHumanoidController.h"
#include "game/traffic/lanes/TrafficManager.h"

namespace app {

namespace {

// Twenty seconds when each tick advances a sixtieth of a second.
constexpr int kWaitFrames = 1200;
constexpr float kLaneTolerance = 2.5f;

using DunorGame::Enemy::BaseNPC;
using DunorGame::Enemy::PedestrianHumanoidController;
using DunorGame::GlobalComponent::ObjectRespawner;
using DunorGame::GlobalComponent::PoolManager;
using engine::Vector3;

// Maps an object's key to the object and the place where it stood when noted; that place is the
// baseline for the distance moved.
std::map<uint64_t, std::pair<engine::Ref<engine::GameObject>, Vector3>>& Remembered() {
    static std::map<uint64_t, std::pair<engine::Ref<engine::GameObject>, Vector3>> remembered;
    return remembered;
}

// Packs the index into the upper 32 bits and the generation into the lower: index 3 with
// generation 2 gives 3 * 2^32 + 2. Objects that share an index but differ in generation therefore
// get different keys.
uint64_t Key(const engine::GameObject* o) {
    return (uint64_t(o->Id().index) << 32) | o->Id().generation;
}

// Pedestrians out of the pool that walk a segment.
std::vector<PedestrianHumanoidController*> Walkers() {
    std::vector<PedestrianHumanoidController*> out;
    if (!PoolManager::HasInstance()) return out;
    engine::Runtime::Get().ForEachObject(false, [&](engine::GameObject* go) {
        auto* npc = go->GetComponent<BaseNPC>();
        if (!npc || !PoolManager::Instance()->IsInUse(go)) return true;
        auto* walker = dynamic_cast<PedestrianHumanoidController*>(npc->CurrentController());
        // A controller of another kind is null after the cast and is left out. The segment test
        // matters to OffLane, which passes the from point on to the traffic manager.
        if (walker && walker->CurrentFromPoint()) out.push_back(walker);
        return true;
    });
    return out;
}

// Horizontal metres from the NPC to the line of its lane.
float OffLane(PedestrianHumanoidController* walker) {
    // Projects the NPC onto its lane's segment and returns the distance to the nearest point of
    // it, not to the endless line through it.
    Vector3 start, end;
    DunorGame::Traffic::TrafficManager::Instance().CalcTargetSidewalkPoint(
        walker->CurrentFromPoint(), walker->CurrentToPoint(), walker->CurrentLine(), start, end);
    const Vector3 p = walker->CurrentControlledNpc->GetTransform()->Position();
    // Heights are dropped, so a kerb or a slope does not count as straying.
    const Vector3 a{start.x, 0, start.z}, b{end.x, 0, end.z}, q{p.x, 0, p.z};
    const Vector3 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    // The clamp keeps the nearest point between the ends. For a lane from (0, 0) to (10, 0) and an
    // NPC at (12, 1), t is 120 / 100, cut to 1, and the distance is about 2.24. A lane of zero
    // length takes t = 0, which avoids dividing by zero and measures to its start.
    const float t = len2 > 0 ? std::fmax(0.0f, std::fmin(1.0f, Vector3::Dot(q - a, ab) / len2)) : 0.0f;
    return Vector3::Distance(q, a + ab * t);
}

// On null, problem already says whether the path or the component was missing, so the caller just
// returns false.
ObjectRespawner* PointOf(const std::string& path, SmokeResolve resolve, std::string& problem) {
    engine::GameObject* go = resolve(path);
    auto* point = go ? go->GetComponent<ObjectRespawner>() : nullptr;
    if (!point) problem = go ? "the object is no respawn point" : "no such object";
    return point;
}

}  // namespace

std::optional<bool> PedestrianStep(const std::vector<std::string>& w, SmokeResolve resolve,
                                   const std::function<void()>& tick, std::string& problem) {
    const std::string& cmd = w[0];
    // These counts include the command word; 0 marks a command that is not handled here.
    const size_t want = cmd == "remember-walkers"       ? 1
                        : cmd == "expect-walkers"       ? 2
                        : cmd == "expect-walkers-moved" ? 3
                        : cmd == "kill-spawned"         ? 2
                        : cmd == "expect-spawn"         ? 3
                        : cmd == "toggle-active"        ? 2
                                                        : 0;
    if (want == 0) return std::nullopt;
    if (w.size() < want) {
        problem = "the step needs " + std::to_string(want - 1) + " argument(s)";
        return false;
    }
    if (cmd == "remember-walkers") {
        // Without this, walkers noted by an earlier call would still count, measured from their
        // old positions.
        Remembered().clear();
        for (PedestrianHumanoidController* walker : Walkers()) {
            engine::GameObject* go = walker->CurrentControlledNpc->GetGameObject();
            Remembered()[Key(go)] = {go, go->GetTransform()->Position()};
        }
        std::printf("smoke:   %zu walkers noted\n", Remembered().size());
        return true;
    }
    if (cmd == "expect-walkers") {
        const size_t n = static_cast<size_t>(std::atoi(w[1].c_str()));
        // Each pass scans all objects again, because pedestrians enter and leave the pool as time
        // goes on.
        for (int i = 0; i < kWaitFrames && Walkers().size() < n; ++i) tick();
        const size_t have = Walkers().size();
        std::printf("smoke:   %zu pedestrians walk the sidewalks\n", have);
        if (have >= n) return true;
        problem = std::to_string(have) + " walk";
        return false;
    }
    if (cmd == "expect-walkers-moved") {
        const int n = std::atoi(w[1].c_str());
        const float d = static_cast<float>(std::atof(w[2].c_str()));
        int moved = 0;
        float worst = 0;
        // No frame is run here: the step judges the walkers as they stand now.
        for (PedestrianHumanoidController* walker : Walkers()) {
            engine::GameObject* go = walker->CurrentControlledNpc->GetGameObject();
            auto it = Remembered().find(Key(go));
            // A walker that appeared after the note has no baseline, so it counts neither as moved
            // nor towards the worst lane error.
            if (it == Remembered().end()) continue;
            const float distance = Vector3::Distance(go->GetTransform()->Position(), it->second.second);
            const float off = OffLane(walker);
            worst = std::fmax(worst, off);
            // A straight-line distance from the noted place, and strictly greater: with D at 3,
            // exactly 3 m is not enough.
            if (distance > d) ++moved;
            const Vector3 p = go->GetTransform()->Position();
            std::printf("smoke:   %s moved %.1f m to (%.1f, %.1f), %.2f m off its lane %d\n",
                        go->GetName().c_str(), distance, p.x, p.z, off, walker->CurrentLine());
        }
        // Both conditions must hold. With N at 2, three walkers that moved still fail the step if
        // one noted walker is 2.6 m off its lane, even one that hardly moved.
        if (moved >= n && worst <= kLaneTolerance) return true;
        problem =
            std::to_string(moved) + " moved; the farthest off its lane is " + std::to_string(worst) + " m";
        return false;
    }
    if (cmd == "toggle-active") {
        engine::GameObject* go = resolve(w[1]);
        if (!go) {
            problem = "no such object";
            return false;
        }
        // The order leaves the object active at the end, whatever it was before.
        go->SetActive(false);
        go->SetActive(true);
        return true;
    }
    // Both commands left from here on name a respawn point in w[1].
    ObjectRespawner* point = PointOf(w[1], resolve, problem);
    if (!point) return false;
    if (cmd == "kill-spawned") {
        engine::GameObject* held = point->ControlledObject();
        // An empty point and a held object without a HitEntity end in the same message.
        auto* entity = held ? held->GetComponentInChildren<DunorGame::Character::HitEntity>(true) : nullptr;
        if (!entity) {
            problem = "the point holds no character";
            return false;
        }
        std::printf("smoke:   %s is killed\n", held->GetName().c_str());
        entity->Die();
        return true;
    }
    const std::string& want_state = w[2];
    auto state = [point] {
        return point->ControlledObject() ? std::string("holding") : std::string("waiting");
    };
    // The state is asked of the point anew each frame. A STATE other than the two words above
    // never matches, so it uses up the whole wait and then fails.
    for (int i = 0; i < kWaitFrames && state() != want_state; ++i) tick();
    std::printf("smoke:   %s is %s (lost at %.1f s)\n", w[1].c_str(), state().c_str(),
                point->LostControllTime());
    if (state() == want_state) return true;
    problem = "the point is " + state();
    return false;
}

}  // namespace app
