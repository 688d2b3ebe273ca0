#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace DunorGame::Vehicle {
class DrivableVehicle;
}

namespace DunorGame::Character {

class Player;

// The scene's hub through which every subsystem reaches the player and its vehicle state.
class PlayerInteractionsManager : public engine::Behaviour {
  public:
    engine::Ref<Character::Player> player;
    // In a vehicle from being put in until the get-out; seated once the seat pose is done.
    bool inVehicle = false;
    bool sitInVehicle = false;
    // The vehicle offered for entry, then the one driven; kept after leaving it.
    engine::Ref<Vehicle::DrivableVehicle> LastDrivableVehicle;

    // The first one created; throws "PlayerInteractionsManager is not initialized" without one.
    static PlayerInteractionsManager& Instance();
    static bool HasInstance();

    // Found in the scene by type on first use when not set, then kept.
    Character::Player* Player();

    // A death in the seat: the player is marked dead, the camera turns to its death mode, the vehicle
    // lets its driver go and the death sequence starts. Nothing on foot.
    void DieInCar();
    // The get-in and get-out buttons; the buttons themselves come with vehicle entry, until then there is
    // nothing on screen to switch.
    void SwitchInOutVehicleButtons(bool vehicleIn, bool vehicleOut, bool wait);

    void Awake() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Character
