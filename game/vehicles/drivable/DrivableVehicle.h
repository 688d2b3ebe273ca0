#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/vehicles/VehicleType.h"
#include "game/vehicles/drivable/VehicleController.h"
#include "game/vehicles/drivable/VehicleSpecific.h"

namespace engine {
class NavMeshObstacle;
class Rigidbody;
}  // namespace engine

namespace DunorGame::Character {
class HitEntity;
}

namespace DunorGame::Vehicle {

class VehicleStatus;

// Where the player gets in and out: 0 the usual door, 1 a motorbike's other side, 3 the door from which
// a driver is pulled out.
struct VehiclePointsContainer {
    std::vector<engine::Ref<engine::Transform>> EnterFromPositions;
    engine::Ref<engine::Transform> JumpOutPosition;
};

// The base of every drivable vehicle: what the characters read of it and the take-over by a driver.
class DrivableVehicle : public engine::Behaviour {
  public:
    static constexpr float MaxSpeedToEnter = 20;
    static constexpr float BrakeTorqueOnStart = 10;

    bool AnimateGetInOut = false;
    bool IsOnWater = false;
    bool MoveCharacterToSitPosition = false;
    float ToSitPositionLerpTic = 0;
    float ExitLeftMinDistance = 0;
    float ExitRightMinDistance = 0;
    float ExitUpMinDistance = 3;
    VehiclePointsContainer VehiclePoints;
    engine::Ref<Vehicle::VehicleSpecific> VehicleSpecificPrefab;
    // The driving model taken from the pool on Drive.
    engine::Ref<VehicleController> ControllerPrefab;
    engine::Ref<engine::GameObject> SimpleModel;
    engine::Ref<VehicleController> controller;
    engine::Ref<Character::HitEntity> CurrentDriver;

    virtual Vehicle::VehicleType GetVehicleType() const { return Vehicle::VehicleType::Car; }
    virtual bool IsDriverVulnerable() const;
    virtual bool HasExitAnimation() const { return true; }
    virtual bool HasEnterAnimation() const { return true; }
    virtual bool IsControlsPlayerAnimations() const { return false; }
    virtual void OnDriverVehicleStatusDamageEvent(float /*damage*/, Character::HitEntity* /*owner*/) {}
    virtual bool IsAbleToEnter() const;
    // Signed forward speed in km/h.
    virtual float Speed() const;
    bool PointOnTheLeft(const engine::Vector3& point) const;
    // False with a left offset when the left door is free; otherwise true, to the right when that is
    // free, else up.
    virtual bool IsDoorBlockedOffset(engine::LayerMask mask, engine::Transform* driver,
                                     engine::Vector3& offset) const;
    virtual void Drive(Character::HitEntity* driver);
    virtual void GetOut();
    engine::Transform* GetDriverSkeletonRoot() const;
    void StopVehicle();
    bool AddObstacle();
    void RemoveObstacle();

    engine::Rigidbody* MainRigidbody() const;
    VehicleStatus* vehStatus() const;

    void Awake() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    mutable engine::Ref<engine::Rigidbody> mainRigidbody_;
    engine::Ref<engine::NavMeshObstacle> obstacle_;
};

}  // namespace DunorGame::Vehicle
