/*
 * Puts the player through death and return and checks the outcome, one script step per call.
 * DeathStep first settles whether the words are its own, then picks a branch by name; the image
 * and event steps come before the player lookup, so they work in a scene without a player.
 * death-watch zeroes a static set of counts and hooks the die manager's events and the quest sink,
 * and expect-death-events later reads the same counts. It must therefore run before the deaths a
 * script means to count.
 */
#include "app/SmokeDeath.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "app/SmokeNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/characters/death/PlayerDieManager.h"
#include "game/characters/player/Player.h"
#include "game/missions/quests/QwestManager.h"

namespace app {

namespace {

using DunorGame::Character::DamageType;
using DunorGame::Character::HitEntity;
using DunorGame::Character::Player;
using DunorGame::Character::PlayerDieManager;
namespace Qwest = DunorGame::GlobalComponent::Qwest;

// Three separate signals: deaths and returns as the die manager announces them, and deaths as the
// quest engine is told of them.
struct Counts {
    int died = 0, resurrected = 0, quest = 0;
};

// A function static, so the counts keep their values from step to step and the handlers can reach
// them without holding a pointer.
Counts& Seen() {
    static Counts counts;
    return counts;
}

// Passes every quest event on to the scene's own sink, counting the player's deaths.
class CountingSink : public Qwest::IEvent {
  public:
    // The inner sink must not be null: the overrides call it unchecked.
    explicit CountingSink(std::shared_ptr<Qwest::IEvent> inner) : inner_(std::move(inner)) {}
    void PlayerDeadEvent() override {
        // Counted before the call goes on, so the tally already includes this death while the
        // inner sink handles it.
        ++Seen().quest;
        inner_->PlayerDeadEvent();
    }
    void NpcKilledEvent(const engine::Vector3& p, DunorGame::Character::Faction f) override {
        inner_->NpcKilledEvent(p, f);
    }
    void PickedQwestItemEvent(const engine::Vector3& p, Qwest::QwestPickupType t,
                              Qwest::BaseTask* task) override {
        inner_->PickedQwestItemEvent(p, t, task);
    }
    void PointReachedEvent(const engine::Vector3& p, Qwest::BaseTask* task) override {
        inner_->PointReachedEvent(p, task);
    }
    void PointReachedByVehicleEvent(const engine::Vector3& p, Qwest::BaseTask* task,
                                    DunorGame::Vehicle::DrivableVehicle* v) override {
        inner_->PointReachedByVehicleEvent(p, task, v);
    }
    void GetIntoVehicleEvent(DunorGame::Vehicle::DrivableVehicle* v) override {
        inner_->GetIntoVehicleEvent(v);
    }
    void GetOutVehicleEvent(DunorGame::Vehicle::DrivableVehicle* v) override {
        inner_->GetOutVehicleEvent(v);
    }

  private:
    std::shared_ptr<Qwest::IEvent> inner_;
};

float Number(const std::string& s) {
    return static_cast<float>(std::atof(s.c_str()));
}

}  // namespace

std::optional<bool> DeathStep(const std::vector<std::string>& w, SmokeResolve resolve, std::string& problem) {
    // The word counts include the step's name and are minimums: player-hit needs 3 words and may
    // carry a fourth, the attacker's path.
    static const std::map<std::string, size_t> arity = {
        {"player-hit", 3},   {"death-watch", 1},  {"expect-death-events", 4}, {"expect-dead", 2},
        {"expect-alpha", 4}, {"expect-money", 2}, {"player-money", 2}};
    const std::string& cmd = w[0];
    // Leaves both for a foreign step (empty) and for one with too few words (false); past this
    // line the required words can be indexed without a check.
    if (std::optional<bool> known = KnownStep(arity, w, problem); !known || !*known) return known;
    if (cmd == "expect-alpha") {
        engine::GameObject* go = resolve(w[1]);
        engine::Image* image = go ? go->GetComponent<engine::Image>() : nullptr;
        if (!image) {
            problem = "no UI image there";
            return false;
        }
        std::printf("smoke:   %s alpha %.3f\n", w[1].c_str(), image->color.a);
        // Both ends count as inside: with 0.4 and 0.6 an alpha of 0.5 passes and 0.7 does not.
        if (image->color.a >= Number(w[2]) && image->color.a <= Number(w[3])) return true;
        problem = "alpha " + std::to_string(image->color.a);
        return false;
    }
    if (cmd == "death-watch") {
        PlayerDieManager* deaths = PlayerDieManager::Instance();
        if (!deaths || !Qwest::QwestManager::HasInstance()) {
            problem = deaths ? "the scene has no quest engine" : "the scene has no PlayerDieManager";
            return false;
        }
        Seen() = Counts{};
        deaths->PlayerDiedEvent.Add([](float) { ++Seen().died; }, deaths);
        deaths->PlayerResurrectEvent.Add([](float) { ++Seen().resurrected; }, deaths);
        Qwest::QwestManager& quests = Qwest::QwestManager::Instance();
        // The scene's own sink is wrapped, not dropped, so the quests still hear of every event
        // while the deaths are counted.
        quests.Event = std::make_shared<CountingSink>(quests.Event);
        return true;
    }
    if (cmd == "expect-death-events") {
        const Counts& c = Seen();
        std::printf("smoke:   deaths %d, returns %d, quest death events %d\n", c.died, c.resurrected,
                    c.quest);
        if (c.died == std::atoi(w[1].c_str()) && c.resurrected == std::atoi(w[2].c_str()) &&
            c.quest == std::atoi(w[3].c_str()))
            return true;
        problem = "other counts";
        return false;
    }
    Player* player = engine::FindObjectOfType<Player>(true);
    if (!player) {
        problem = "no player";
        return false;
    }
    if (cmd == "expect-dead") {
        std::printf("smoke:   the player is %s\n", player->Dead ? "dead" : "alive");
        // Any word other than "true" asks for a living player.
        if (player->Dead == (w[1] == "true")) return true;
        problem = player->Dead ? "dead" : "alive";
        return false;
    }
    if (cmd == "player-money") {
        player->ChangeMoney(std::atoi(w[1].c_str()));
        std::printf("smoke:   money now %.0f\n", player->stats.money.Current);
        return true;
    }
    if (cmd == "expect-money") {
        std::printf("smoke:   money %.0f\n", player->stats.money.Current);
        // Compared exactly, with no tolerance.
        if (player->stats.money.Current == Number(w[1])) return true;
        problem = "money " + std::to_string(player->stats.money.Current);
        return false;
    }
    // player-hit
    const engine::TypeInfo* type = engine::TypeRegistry::Of<DamageType>();
    long long value = 0;
    if (!type || !type->EnumValue(w[1], value)) {
        problem = "unknown damage type " + w[1];
        return false;
    }
    // With no path the hit has no owner and OnHit gets null; a path that leads to no HitEntity
    // fails the step instead of turning into an ownerless hit.
    HitEntity* owner = nullptr;
    if (w.size() > 3) {
        engine::GameObject* go = resolve(w[3]);
        owner = go ? go->GetComponent<HitEntity>() : nullptr;
        if (!owner) {
            problem = "no damageable entity at " + w[3];
            return false;
        }
    }
    const engine::Vector3 at = player->GetTransform()->Position() + engine::Vector3(0, 1, 0);
    // The step comes true once the hit is delivered, whatever it did to the health; a following
    // expect-dead checks the effect.
    player->OnHit(static_cast<DamageType>(value), owner, Number(w[2]), at, engine::Vector3::Forward());
    std::printf("smoke:   the player took %s %s, health %.1f\n", w[2].c_str(), w[1].c_str(),
                player->Health.Current);
    return true;
}

}  // namespace app
