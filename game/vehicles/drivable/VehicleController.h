/*
 * Defines the link between a pooled driving model and the vehicle using it. Init sets the link and
 * DeInit removes it, and the remaining hooks have neutral defaults that derived controllers can
 * override.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/vehicles/VehicleType.h"
#include "game/vehicles/drivable/VehicleSpecific.h"

namespace DunorGame::Vehicle {

// Declared rather than included, because DrivableVehicle.h itself includes this header.
class DrivableVehicle;

// The pooled driving model a vehicle takes while it is driven.
class VehicleController : public engine::Behaviour {
  public:
    Vehicle::VehicleType VehicleType = Vehicle::VehicleType::Car;
    bool IsInitialized = false;
    // The member has the same name as its type, so the type is written with its namespace here and
    // in Init.
    engine::Ref<Vehicle::DrivableVehicle> DrivableVehicle;
    engine::Ref<Vehicle::VehicleSpecific> VehicleSpecific;

    virtual void Init(Vehicle::DrivableVehicle* vehicle) {
        DrivableVehicle = vehicle;
        IsInitialized = true;
    }
    virtual void DeInit() {
        IsInitialized = false;
        DrivableVehicle = nullptr;
    }
    virtual bool EnabledToExit() const { return true; }
    virtual void StopVehicle(bool /*inMoment*/) {}
    virtual void Animate(Vehicle::DrivableVehicle* /*vehicle*/) {}

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Vehicle
