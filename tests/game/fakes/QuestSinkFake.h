/*
 * Stands in for the receiver of quest events and logs them, so a test can check which were raised
 * and in what order. Each handler appends a fixed name to one shared list, and a kill also stores
 * its details in a second list. Neither list is cleared here, so counts run from the creation of
 * the sink.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "game/missions/quests/IEvent.h"

namespace fakes {

// A quest sink that records every event it is handed.
class RecordingQwestSink : public DunorGame::GlobalComponent::Qwest::IEvent {
  public:
    struct Kill {
        engine::Vector3 position;
        DunorGame::Character::Faction faction;
    };
    std::vector<std::string> events;
    // Gains one entry for each "NpcKilled" in events, in the same order, so the nth kill here
    // belongs to the nth such name.
    std::vector<Kill> kills;

    void PlayerDeadEvent() override { events.push_back("PlayerDead"); }
    void NpcKilledEvent(const engine::Vector3& position, DunorGame::Character::Faction npcFaction) override {
        events.push_back("NpcKilled");
        kills.push_back({position, npcFaction});
    }
    void PickedQwestItemEvent(const engine::Vector3&, DunorGame::GlobalComponent::Qwest::QwestPickupType,
                              DunorGame::GlobalComponent::Qwest::BaseTask*) override {
        events.push_back("PickedQwestItem");
    }
    void PointReachedEvent(const engine::Vector3&, DunorGame::GlobalComponent::Qwest::BaseTask*) override {
        events.push_back("PointReached");
    }
    void PointReachedByVehicleEvent(const engine::Vector3&, DunorGame::GlobalComponent::Qwest::BaseTask*,
                                    DunorGame::Vehicle::DrivableVehicle*) override {
        events.push_back("PointReachedByVehicle");
    }
    void GetIntoVehicleEvent(DunorGame::Vehicle::DrivableVehicle*) override {
        events.push_back("GetIntoVehicle");
    }
    void GetOutVehicleEvent(DunorGame::Vehicle::DrivableVehicle*) override {
        events.push_back("GetOutVehicle");
    }
};

}  // namespace fakes
