/*
 * Enters the vehicle status, drivable vehicle, game variant and transformer types in the shared
 * type registry. Each class describes itself, and some also register the helper types they depend
 * on.
 */
#include "game/vehicles/VehiclesTypes.h"

#include "engine/core/Reflect.h"
#include "game/vehicles/drivable/DrivableVehicle.h"
#include "game/vehicles/status/VehicleStatus.h"
#include "game/vehicles/variant/GameManager.h"
#include "game/vehicles/variant/Transformer.h"

namespace DunorGame {

void RegisterVehiclesTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    Vehicle::VehicleStatus::Register(r);
    Vehicle::DrivableVehicle::Register(r);
    Game::GameManager::Register(r);
    Mech::Transformer::Register(r);
}

}  // namespace DunorGame
