/*
 * Finds or drops pick-ups, follows them by name through being taken or cleared, and checks the
 * player's money and the sounds playing. Named and RememberedMoney carry state from one step to
 * the next: find-pickup or drop-pickup must name an item before expect-pickup or pose-north-of can
 * use it, and remember-money sets the base for expect-money-gain. Dropping goes through the
 * pick-up manager, after which Nearest searches the scene for the new item. Only expect-pickup
 * runs frames.
 */
#include "app/SmokePickups.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "app/SmokeNames.h"
#include "app/SmokePlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/Player.h"
#include "game/core/pool/PoolManager.h"
#include "game/progression/pickups/PickUpManager.h"

namespace app {

namespace {

constexpr int kWaitFrames = 1200;

using DunorGame::GlobalComponent::PoolManager;
using DunorGame::PickUps::BulletsPickup;
using DunorGame::PickUps::EnergyPickup;
using DunorGame::PickUps::HealthPackType;
using DunorGame::PickUps::HealthPickup;
using DunorGame::PickUps::MoneyPickup;
using DunorGame::PickUps::PickUp;
using DunorGame::PickUps::PickUpManager;

// Named pick-ups: once back in the pool no scene path finds them.
std::map<std::string, engine::Ref<PickUp>>& Named() {
    static std::map<std::string, engine::Ref<PickUp>> named;
    return named;
}

// Returned by reference so that one function serves for reading and writing. It starts at 0, so
// before any remember-money the gain is the player's whole money.
float& RememberedMoney() {
    static float money = 0;
    return money;
}

float Number(const std::string& s) {
    return static_cast<float>(std::atof(s.c_str()));
}

// Matches by class, and takes only the bare kind: "HealthSmall" matches nothing here, which is why
// drop-pickup shortens its KIND before searching.
bool IsKind(PickUp* p, const std::string& kind) {
    if (kind == "Money") return dynamic_cast<MoneyPickup*>(p);
    if (kind == "Bullets") return dynamic_cast<BulletsPickup*>(p);
    if (kind == "Health") return dynamic_cast<HealthPickup*>(p);
    if (kind == "Energy") return dynamic_cast<EnergyPickup*>(p);
    return false;
}

// Without a pool manager nothing counts as in use, so Nearest finds nothing.
bool InUse(PickUp* p) {
    return PoolManager::HasInstance() && PoolManager::Instance()->IsInUse(p->GetGameObject());
}

// Combines two separate facts, whether the item is out of its pool and whether the manager has it
// as taken. An item back in the pool is "taken" if the player got it and "cleared" if it went
// unclaimed. "out-but-taken" names the mixed case, so that it does not pass for "placed".
std::string StateOf(PickUp* p) {
    PickUpManager* m = PickUpManager::Instance();
    if (InUse(p)) return m->PickupWasTaked(p) ? "out-but-taken" : "placed";
    return m->PickupWasTaked(p) ? "taken" : "cleared";
}

// The placed pick-up of a kind nearest to the point, within the radius: dropped ones and those of the
// respawn points alike.
PickUp* Nearest(const std::string& kind, const engine::Vector3& at, float radius) {
    PickUp* best = nullptr;
    // Starting at the radius lets one comparison do both jobs: it rejects items too far away and
    // keeps the nearest so far. With a radius of 5, items at 4 and then 4.5 leave the one at 4; an
    // item at exactly 5 is still accepted.
    float bestDistance = radius;
    engine::Runtime::Get().ForEachObject(false, [&](engine::GameObject* o) {
        auto* p = o->GetComponent<PickUp>();
        if (p && IsKind(p, kind) && InUse(p)) {
            const float d = (o->GetTransform()->Position() - at).Magnitude();
            if (d <= bestDistance) {
                best = p;
                bestDistance = d;
            }
        }
        return true;
    });
    return best;
}

DunorGame::Character::Player* ThePlayer() {
    using DunorGame::Character::PlayerInteractionsManager;
    return PlayerInteractionsManager::HasInstance() ? PlayerInteractionsManager::Instance().Player()
                                                    : nullptr;
}

// Places a pick-up through the manager's generation requests and gives back the copy it listed.
bool Drop(const std::string& kind, const engine::Vector3& at, std::string& problem) {
    PickUpManager* m = PickUpManager::Instance();
    // An exception from a generation request becomes the step's failure text instead of ending the
    // run.
    try {
        if (kind == "Money") {
            m->GenerateMoneyOnPoint(at);
        } else if (kind == "Energy") {
            m->GenerateEnergyOnPoint(at);
        } else if (kind.rfind("Health", 0) == 0) {
            // The test above asks whether the word starts with "Health", six letters, so
            // "HealthSmall" leaves "Small" to be looked up as the size.
            auto size = engine::EnumNames::ValueOf<HealthPackType>(kind.substr(6));
            if (!size) {
                problem = "unknown health pack size " + kind.substr(6);
                return false;
            }
            m->GenerateHealthPackOnPoint(at, *size);
        } else if (kind.rfind("Bullets", 0) == 0) {
            // "Bullets" has seven letters; the rest of the word must be the name of a
            // WeaponNameList value.
            auto weapon = engine::EnumNames::ValueOf<DunorGame::Shop::WeaponNameList>(kind.substr(7));
            if (!weapon) {
                problem = "unknown weapon " + kind.substr(7);
                return false;
            }
            m->GenerateBulletsOnPoint(at, *weapon);
        } else {
            problem = "unknown pick-up kind " + kind;
            return false;
        }
    } catch (const std::exception& e) {
        problem = e.what();
        return false;
    }
    return true;
}

}  // namespace

std::optional<bool> PickupStep(const std::vector<std::string>& w, SmokeResolve resolve,
                               const std::function<void()>& tick, std::string& problem) {
    static const std::map<std::string, size_t> arity = {
        {"find-pickup", 7},    {"drop-pickup", 6},       {"expect-pickup", 3}, {"pose-north-of", 3},
        {"remember-money", 1}, {"expect-money-gain", 3}, {"expect-sound", 2}};
    const std::string& cmd = w[0];
    // The table's counts include the command word. An empty or false result goes straight back to
    // the caller; the code below runs only for a known command with its arguments in place.
    if (std::optional<bool> known = KnownStep(arity, w, problem); !known || !*known) return known;
    if (cmd == "remember-money" || cmd == "expect-money-gain") {
        DunorGame::Character::Player* player = ThePlayer();
        if (!player) {
            problem = "no player in the scene";
            return false;
        }
        const float money = player->stats.money.Current;
        if (cmd == "remember-money") {
            RememberedMoney() = money;
            std::printf("smoke:   money %.0f\n", money);
            return true;
        }
        const float gain = money - RememberedMoney();
        std::printf("smoke:   money %.0f, up %.0f\n", money, gain);
        // Both ends are included: money going from 100 to 115 passes for 10 to 20. Spending makes
        // the gain negative.
        if (gain >= Number(w[1]) && gain <= Number(w[2])) return true;
        problem = "the money rose by " + std::to_string(gain);
        return false;
    }
    if (cmd == "expect-sound") {
        bool playing = false;
        for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>()) {
            // A source may have no clip; its path is then left empty.
            const engine::AudioClip* clip = source->Clip();
            const std::string path = clip ? clip->Path() : std::string();
            // Compares the end of the path: "coin.ogg" matches "audio/coin.ogg" from position 6.
            // The size test has to come first, since the subtraction would wrap round for a path
            // shorter than the argument.
            if (source->IsPlaying() && path.size() >= w[1].size() &&
                path.compare(path.size() - w[1].size(), w[1].size(), w[1]) == 0) {
                const engine::Vector3 at = source->GetTransform()->Position();
                std::printf("smoke:   %s plays at (%.2f, %.2f, %.2f)\n", path.c_str(), at.x, at.y, at.z);
                // The loop goes on after a match, so every source playing the clip is logged.
                playing = true;
            }
        }
        if (playing) return true;
        problem = "no source plays " + w[1];
        return false;
    }
    if (cmd == "find-pickup" || cmd == "drop-pickup") {
        const engine::Vector3 at(Number(w[3]), Number(w[4]), Number(w[5]));
        std::string kind = w[2];
        if (cmd == "drop-pickup") {
            if (!Drop(kind, at, problem)) return false;
            // Cuts the size or weapon off, turning "HealthSmall" into "Health", the form that
            // IsKind knows.
            for (const char* k : {"Money", "Energy", "Health", "Bullets"})
                if (kind.rfind(k, 0) == 0) kind = k;
        }
        // A dropped item is looked for within 1 cm of the requested point, so a neighbour is not
        // mistaken for it. w[6] exists only for find-pickup, which has one argument more.
        PickUp* p = Nearest(kind, at, cmd == "drop-pickup" ? 0.01f : Number(w[6]));
        if (!p) {
            problem = "no placed " + kind + " pick-up there";
            return false;
        }
        // Using a name again makes it point to the new item.
        Named()[w[1]] = p;
        const engine::Vector3 pos = p->GetTransform()->Position();
        std::printf("smoke:   %s: %s at (%.2f, %.2f, %.2f)\n", w[1].c_str(),
                    p->GetGameObject()->GetName().c_str(), pos.x, pos.y, pos.z);
        return true;
    }
    // Both steps left work on a named item. An unknown name and a reference that no longer gives
    // an object fail alike.
    auto named = Named().find(w[1]);
    PickUp* p = named != Named().end() ? named->second.Get() : nullptr;
    if (!p) {
        problem = "no pick-up of that name";
        return false;
    }
    if (cmd == "pose-north-of") {
        // The camera looks south down the street, so the walk key then leads the player over the item.
        const engine::Vector3 at = p->GetTransform()->Position() + engine::Vector3(0, 0, Number(w[2]));
        // Hands over to the player's own set-pose step. North is +z: for an item at z = 10 and D =
        // 3, the player stands at z = 13 and a yaw of 180 turns it back towards the item. The
        // result can be dereferenced because the six words given are what set-pose requires, so it
        // is not empty.
        return *PlayerStep(
            {"set-pose", "Player", std::to_string(at.x), std::to_string(at.y), std::to_string(at.z), "180"},
            resolve, problem);
    }
    // expect-pickup
    if (w[2] != "placed")
        for (int i = 0; i < kWaitFrames && StateOf(p) != w[2]; ++i) tick();
    // Read once after any wait, so that the log, the verdict and the message agree. "placed" is
    // judged at once, without running a frame.
    const std::string state = StateOf(p);
    std::printf("smoke:   %s is %s\n", w[1].c_str(), state.c_str());
    if (state == w[2]) return true;
    problem = "the pick-up is " + state;
    return false;
}

}  // namespace app
