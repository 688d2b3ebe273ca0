/*
 * Holds the data that differs between vehicle models: the quest name, seat skeletons, height,
 * armour and radio. DrivableVehicle reads it for exit checks, driver vulnerability and the
 * driver's skeleton.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace DunorGame::Vehicle {

// Model names matched by quest tasks.
enum class VehicleList {
    // The values are written out, so adding or reordering entries does not shift the existing
    // numbers.
    None = 0,
    F80Guard = 1,
    Pregunta = 2,
    Alpine = 3,
    SteelSnake = 4,
    ZBird = 5,
    Arancione = 6,
    SkyRay = 7,
    Cervo = 8,
    Bike = 9,
    MamasCar = 10,
    Jeep = 11,
    Van = 12,
    Universal = 13,
    Ambulance = 14,
    Police = 15,
    Helicopter = 16,
    MotoCrosser = 17,
    ShadowFighter = 18,
    RateSpacer = 19,
    Avalanche = 20,
    Longcarr = 21,
    Hammster = 22,
    Taxi = 23,
    Bigfoot = 24,
    Spider = 25,
};

// The seat rig and per-model data of a vehicle.
class VehicleSpecific : public engine::Behaviour {
  public:
    VehicleList Name = VehicleList::None;
    engine::Ref<engine::Transform> Skeleton;
    engine::Ref<engine::Transform> PlayerOnlySkeleton;
    float MaxHeight = 2;
    bool IsArmored = false;
    bool HasRadio = true;

    // A skeleton meant for the player alone wins over the general one; with neither set the result
    // is null.
    engine::Transform* PlayerSkeleton() const {
        return PlayerOnlySkeleton.Get() ? PlayerOnlySkeleton.Get() : Skeleton.Get();
    }

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Vehicle
