#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/missions/quests/IEvent.h"

namespace DunorGame::GlobalComponent::Qwest {

// The scene's quest engine. Every event of the game reaches the quests through Event.
class QwestManager : public engine::Behaviour {
  public:
    // Hands each event to the running quests; the scene's mission list is not loaded yet, so none run.
    class QwestEvent : public IEvent {
      public:
        void PlayerDeadEvent() override {}
        void NpcKilledEvent(const engine::Vector3&, Character::Faction) override {}
        void PickedQwestItemEvent(const engine::Vector3&, QwestPickupType, BaseTask*) override {}
        void PointReachedEvent(const engine::Vector3&, BaseTask*) override {}
        void PointReachedByVehicleEvent(const engine::Vector3&, BaseTask*,
                                        Vehicle::DrivableVehicle*) override {}
        void GetIntoVehicleEvent(Vehicle::DrivableVehicle*) override {}
        void GetOutVehicleEvent(Vehicle::DrivableVehicle*) override {}
    };

    std::shared_ptr<IEvent> Event = std::make_shared<QwestEvent>();

    // Throws "QwestManager is not initialized" when the scene has none.
    static QwestManager& Instance();
    static bool HasInstance();

    void Awake() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent::Qwest
