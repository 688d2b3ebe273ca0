#pragma once

#include "engine/core/GameObject.h"
#include "game/characters/damage/HitEntity.h"

namespace DunorGame::Enemy {

// The damageable stand-in for whoever sits in a vehicle: the player or a seated driver figure.
class DriverVehicleStatus : public Character::HitEntity {
  public:
    bool IsPlayerDriver = false;

    // The player's health and faction for the player, else 100 health and the civilians' faction.
    void Init(engine::GameObject* newDriver);

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Enemy
