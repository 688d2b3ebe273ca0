/*
 * Gives tests a drivable vehicle that answers from public fields, so no driving or physics has to
 * produce the speed or a blocked door. A test sets the fields, and doors if it needs them, then
 * runs the code that queries the vehicle.
 */
#pragma once

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/vehicles/drivable/DrivableVehicle.h"

namespace fakes {

// A vehicle whose speed, doors and blocked-door answer a test sets.
class TestVehicle : public DunorGame::Vehicle::DrivableVehicle {
  public:
    float speed = 0;  // km/h
    bool doorBlocked = false;
    engine::Vector3 doorOffset;
    int doorQueries = 0;

    float Speed() const override { return speed; }
    // The field is in km/h and the limit is compared in m/s: 36 becomes 10. The sign is dropped,
    // so reversing counts like driving forward.
    bool IsAbleToEnter() const override { return std::fabs(speed) / 3.6f < MaxSpeedToEnter; }
    bool IsDoorBlockedOffset(engine::LayerMask, engine::Transform*, engine::Vector3& offset) const override {
        // The override has to be const, so the cast is what lets it count the query.
        ++const_cast<TestVehicle*>(this)->doorQueries;
        offset = doorOffset;
        return doorBlocked;
    }
    // Door points at the given local offsets, in order.
    void SetDoors(std::initializer_list<engine::Vector3> localPositions) {
        VehiclePoints.EnterFromPositions.clear();
        int i = 0;
        for (const engine::Vector3& p : localPositions) {
            engine::GameObject* door = engine::GameObject::Create("Door" + std::to_string(i++));
            door->GetTransform()->SetParent(GetTransform(), false);
            door->GetTransform()->SetLocalPosition(p);
            VehiclePoints.EnterFromPositions.push_back(door->GetTransform());
        }
    }
};

}  // namespace fakes
