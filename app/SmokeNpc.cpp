/*
 * Takes NPCs from the scene's pool and waits for them to reach a given state. spawn-npc files the
 * copy under its script name; expect-npc looks there first and then tries the name as a scene
 * path, so an NPC can still be found after it has gone back to the pool. StateOf boils the
 * object's flags down to one word, which expect-npc compares from frame to frame.
 */
#include "app/SmokeNpc.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/ContentLoader.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/status/HumanoidStatusNPC.h"

namespace app {

namespace {

// The longest wait of expect-npc: 1200 frames are 20 s at 60 frames a second.
constexpr int kWaitFrames = 1200;

using DunorGame::Enemy::HumanoidStatusNPC;
using DunorGame::GlobalComponent::PoolManager;

// Spawned NPCs by the name the script gave them: once back in the pool no scene path finds them.
std::map<std::string, engine::Ref<engine::GameObject>>& Spawned() {
    static std::map<std::string, engine::Ref<engine::GameObject>> spawned;
    return spawned;
}

// The order of the tests matters. A dead NPC whose object is off is "dead" even if a ragdoll
// remains, so "ragdoll" means one that is down but not Dead. A dead one still active and not
// parked fits no test and reads "inactive".
std::string StateOf(HumanoidStatusNPC* npc) {
    // Parked: the pool knows the prefab the object came from but does not count it as in use.
    const bool pooled = PoolManager::HasInstance() &&
                        PoolManager::Instance()->PrefabOf(npc->GetGameObject()) &&
                        !PoolManager::Instance()->IsInUse(npc->GetGameObject());
    if (npc->Dead && (pooled || !npc->GetGameObject()->ActiveSelf())) return "dead";
    if (npc->CurrentRagdoll() && !npc->GetGameObject()->ActiveSelf()) return "ragdoll";
    if (npc->GetGameObject()->ActiveInHierarchy() && !npc->Dead) return "animated";
    return "inactive";
}

}  // namespace

engine::GameObject* SpawnedNpc(const std::string& name) {
    auto found = Spawned().find(name);
    return found != Spawned().end() ? found->second.Get() : nullptr;
}

std::optional<bool> NpcStep(const std::vector<std::string>& w, SmokeResolve resolve,
                            const std::function<void()>& tick, std::string& problem) {
    const std::string& cmd = w[0];
    const size_t want = cmd == "spawn-npc" ? 6 : cmd == "expect-npc" ? 3 : 0;
    if (want == 0) return std::nullopt;
    if (w.size() < want) {
        problem = "the step needs " + std::to_string(want - 1) + " argument(s)";
        return false;
    }
    if (cmd == "spawn-npc") {
        engine::GameObject* prefab = engine::ContentLoader::LoadTemplate(w[1]);
        if (!prefab || !PoolManager::HasInstance()) {
            problem = prefab ? "the scene has no pool" : "no such template";
            return false;
        }
        const engine::Vector3 at(static_cast<float>(std::atof(w[3].c_str())),
                                 static_cast<float>(std::atof(w[4].c_str())),
                                 static_cast<float>(std::atof(w[5].c_str())));
        engine::GameObject* go =
            PoolManager::Instance()->GetFromPool(prefab, at, engine::Quaternion::Identity());
        if (!go || !go->GetComponent<HumanoidStatusNPC>()) {
            problem = go ? "the template holds no NPC" : "the pool gave nothing";
            return false;
        }
        go->SetName(w[2]);
        // A name used again points to the newest copy from then on.
        Spawned()[w[2]] = go;
        std::printf("smoke:   %s from the pool at (%.1f, %.1f, %.1f)\n", w[2].c_str(), at.x, at.y, at.z);
        return true;
    }
    engine::GameObject* go = SpawnedNpc(w[1]);
    if (!go) go = resolve(w[1]);
    auto* npc = go ? go->GetComponent<HumanoidStatusNPC>() : nullptr;
    if (!npc) {
        problem = go ? "the object is no NPC" : "no such object";
        return false;
    }
    // Tested before each frame, so an NPC already in the state costs no wait, while a misspelt
    // state uses up all the frames.
    for (int i = 0; i < kWaitFrames && StateOf(npc) != w[2]; ++i) tick();
    const std::string state = StateOf(npc);
    std::printf("smoke:   %s is %s, health %.1f%s\n", w[1].c_str(), state.c_str(), npc->Health.Current,
                npc->CurrentRagdoll() ? (", lying as " + npc->CurrentRagdoll()->GetName()).c_str() : "");
    if (state == w[2]) return true;
    problem = "the NPC is " + state;
    return false;
}

}  // namespace app
