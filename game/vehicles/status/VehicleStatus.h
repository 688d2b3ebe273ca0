#pragma once

#include "engine/core/Ref.h"
#include "game/characters/damage/HitEntity.h"

namespace DunorGame::Vehicle {

// The damageable entity of a vehicle; its object's parent is the vehicle object that the pool takes
// back. Defined inline so that the entity registry can tell it apart without linking the vehicles.
class VehicleStatus : public Character::HitEntity {
  public:
    // Cleared by the player on leaving.
    engine::Ref<Character::HitEntity> currentDriver;

    // Adds to the vehicle's health, within its maximum.
    virtual void Repair(float amount) { Health.Change(amount); }
    // The remembered driver, else the first seat substitute among the vehicle's children, else the
    // first human there; a found driver is remembered until its object goes back to the pool.
    Character::HitEntity* GetVehicleDriver();

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Vehicle
