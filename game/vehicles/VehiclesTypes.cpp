#include "game/vehicles/VehiclesTypes.h"

#include "engine/core/Reflect.h"
#include "game/vehicles/status/VehicleStatus.h"

namespace DunorGame {

void RegisterVehiclesTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    Vehicle::VehicleStatus::Register(r);
}

}  // namespace DunorGame
