#include "game/vehicles/status/VehicleStatus.h"

#include "engine/core/Reflect.h"

namespace DunorGame::Vehicle {

void VehicleStatus::Register(engine::TypeRegistry& r) {
    r.Type<VehicleStatus>("DunorGame.Vehicle.VehicleStatus").Base<Character::HitEntity>();
}

}  // namespace DunorGame::Vehicle
