#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace DunorGame::Character {

class Player;

// The scene's hub through which every subsystem reaches the player and its vehicle state.
class PlayerInteractionsManager : public engine::Behaviour {
  public:
    engine::Ref<Character::Player> player;
    // In a vehicle from being put in until the get-out; seated once the seat pose is done.
    bool inVehicle = false;
    bool sitInVehicle = false;

    // The first one created; throws "PlayerInteractionsManager is not initialized" without one.
    static PlayerInteractionsManager& Instance();
    static bool HasInstance();

    // Found in the scene by type on first use when not set, then kept.
    Character::Player* Player();

    void Awake() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Character
