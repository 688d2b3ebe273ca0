/*
 * Registers the four sensor types with the shared type registry, going from the common water
 * sensor to the types built on it, so each base precedes its derived types.
 */
#include "game/characters/sensing/SensingTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/characters/sensing/CharacterWaterSensor.h"
#include "game/characters/sensing/PlayerSurfaceSensor.h"
#include "game/characters/sensing/SurfaceSensor.h"

namespace DunorGame {

void RegisterCharactersSensingTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    Character::WaterSensor::Register(r);
    Character::SurfaceSensor::Register(r);
    Character::PlayerSurfaceSensor::Register(r);
    Character::CharacterWaterSensor::Register(r);
}

}  // namespace DunorGame
