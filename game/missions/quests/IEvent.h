/*
 * Defines the interface through which game events such as deaths, pickups, reached points and
 * vehicle changes arrive at the quests. All the handlers are pure virtual, so a concrete receiver
 * has to implement every one.
 */
#pragma once

#include "engine/core/Vector3.h"
#include "game/characters/factions/Faction.h"

namespace DunorGame::Vehicle {
class DrivableVehicle;
}

namespace DunorGame::GlobalComponent::Qwest {

// A declaration is enough, as tasks are passed by pointer here.
class BaseTask;
// The fixed underlying type lets the enum be passed by value without its enumerators; the full
// definition must name the same type.
enum class QwestPickupType : int;

// The sink through which the rest of the game reports events to the quests.
class IEvent {
  public:
    virtual ~IEvent() = default;
    virtual void PlayerDeadEvent() = 0;
    virtual void NpcKilledEvent(const engine::Vector3& position, Character::Faction npcFaction) = 0;
    virtual void PickedQwestItemEvent(const engine::Vector3& position, QwestPickupType pickupType,
                                      BaseTask* relatedTask) = 0;
    virtual void PointReachedEvent(const engine::Vector3& position, BaseTask* task) = 0;
    virtual void PointReachedByVehicleEvent(const engine::Vector3& position, BaseTask* task,
                                            Vehicle::DrivableVehicle* vehicle) = 0;
    virtual void GetIntoVehicleEvent(Vehicle::DrivableVehicle* vehicle) = 0;
    virtual void GetOutVehicleEvent(Vehicle::DrivableVehicle* vehicle) = 0;
};

}  // namespace DunorGame::GlobalComponent::Qwest
