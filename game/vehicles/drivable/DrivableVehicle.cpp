/*
 * Handles who may enter a vehicle, where a driver can step out, and the swap between the simple
 * model and a pooled driving controller. Drive takes a controller from the pool, parents it to the
 * vehicle and initialises it; GetOut breaks the link and hands it back. The controller reference
 * doubles as the mark of a driven vehicle. The navigation obstacle is managed separately, by its
 * own pair of calls.
 */
#include "game/vehicles/drivable/DrivableVehicle.h"

#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/core/pool/PoolManager.h"
#include "game/missions/quests/QwestManager.h"
#include "game/vehicles/status/VehicleStatus.h"

namespace DunorGame::Vehicle {

using engine::Vector3;
using GlobalComponent::PoolManager;

void DrivableVehicle::Awake() {
    AnimateGetInOut = true;
}

// Looked up on first use and kept; the cache is mutable so that const queries such as Speed can
// fill it. A failed lookup is not remembered, so a body added later is still found.
engine::Rigidbody* DrivableVehicle::MainRigidbody() const {
    if (!mainRigidbody_.Get()) mainRigidbody_ = GetComponent<engine::Rigidbody>();
    return mainRigidbody_.Get();
}

VehicleStatus* DrivableVehicle::vehStatus() const {
    return GetComponentInChildren<VehicleStatus>(true);
}

// Missing seat data counts as unarmoured, which leaves the driver vulnerable.
bool DrivableVehicle::IsDriverVulnerable() const {
    const Vehicle::VehicleSpecific* specific = VehicleSpecificPrefab.Get();
    return !(specific && specific->IsArmored);
}

// A vehicle without a body can always be entered. With one, the limit is exclusive, so a speed of
// exactly 20 refuses entry, and sideways or falling motion counts too.
bool DrivableVehicle::IsAbleToEnter() const {
    const engine::Rigidbody* body = MainRigidbody();
    return !body || body->Velocity().Magnitude() < MaxSpeedToEnter;
}

float DrivableVehicle::Speed() const {
    const engine::Rigidbody* body = MainRigidbody();
    // The dot product keeps only motion along the nose: 10 m/s ahead gives 36, the same speed in
    // reverse gives -36, and pure sideways drift gives 0.
    return body ? Vector3::Dot(body->Velocity(), GetTransform()->Forward()) * 3.6f : 0;
}

bool DrivableVehicle::PointOnTheLeft(const Vector3& point) const {
    const Vector3 p = GetTransform()->Position();
    const Vector3 right = GetTransform()->Right();
    return Vector3::Distance(point, p + right) < Vector3::Distance(point, p - right);
}

bool DrivableVehicle::IsDoorBlockedOffset(engine::LayerMask mask, engine::Transform*, Vector3& offset) const {
    const engine::Transform* t = GetTransform();
    // Without seat data the height is 0 and the rays start at the vehicle's own origin; a
    // MaxHeight of 2 starts them 1 above it.
    const float height = VehicleSpecificPrefab.Get() ? VehicleSpecificPrefab->MaxHeight : 0;
    const Vector3 origin = t->Position() + t->Up() * (height * 0.5f);
    if (!engine::Physics::Raycast(origin, -t->Right(), ExitLeftMinDistance, mask)) {
        offset = -t->Right() * ExitLeftMinDistance;
        return false;
    }
    // The left side is blocked from here on, so the result is true whichever offset is chosen. The
    // upward exit is the last resort and is not tested by a ray.
    if (!engine::Physics::Raycast(origin, t->Right(), ExitRightMinDistance, mask))
        offset = t->Right() * ExitRightMinDistance;
    else
        offset = t->Up() * ExitUpMinDistance;
    return true;
}

void DrivableVehicle::Drive(Character::HitEntity* driver) {
    // Without a prefab there is nothing to drive with, and an existing controller means the
    // vehicle is already taken.
    if (!ControllerPrefab.Get() || controller.Get()) return;
    if (VehicleStatus* status = vehStatus()) status->Initialization(false);
    if (engine::Rigidbody* body = MainRigidbody()) body->SetVelocity(Vector3::Zero());
    auto* taken = PoolManager::Instance()->GetFromPool<VehicleController>(ControllerPrefab.Get());
    if (!taken) return;
    taken->GetTransform()->SetParent(GetTransform(), false);
    controller = taken;
    taken->Init(this);
    if (engine::GameObject* model = SimpleModel.Get()) model->SetActive(false);
    CurrentDriver = driver;
    // Raised after the controller and driver are set, so a handler can read both from the vehicle.
    GlobalComponent::Qwest::QwestManager::Instance().Event->GetIntoVehicleEvent(this);
    AnimateGetInOut = true;
}

// Both references are cleared first, so the vehicle already counts as free while its controller
// shuts down. DeInit runs before the return to the pool because the pooled object would otherwise
// still refer to this vehicle. Without a controller only the driver is cleared.
void DrivableVehicle::GetOut() {
    CurrentDriver = nullptr;
    VehicleController* c = controller.Get();
    controller = nullptr;
    if (!c) return;
    c->DeInit();
    if (PoolManager::HasInstance()) PoolManager::Instance()->ReturnToPool(c->GetGameObject());
}

// Gives a result only while the vehicle is driven, since the skeleton comes from the controller's
// seat data, not from VehicleSpecificPrefab. A gap anywhere in the chain yields null.
engine::Transform* DrivableVehicle::GetDriverSkeletonRoot() const {
    const VehicleController* c = controller.Get();
    const Vehicle::VehicleSpecific* specific = c ? c->VehicleSpecific.Get() : nullptr;
    engine::Transform* skeleton = specific ? specific->PlayerSkeleton() : nullptr;
    return skeleton ? skeleton->Find("metarig") : nullptr;
}

void DrivableVehicle::StopVehicle() {
    for (engine::WheelCollider* wheel : GetComponentsInChildren<engine::WheelCollider>(true))
        wheel->SetBrakeTorque(BrakeTorqueOnStart);
}

// Returns true only when this call added the obstacle; while one exists, a further call changes
// nothing and returns false.
bool DrivableVehicle::AddObstacle() {
    if (obstacle_.Get()) return false;
    auto* obstacle = GetGameObject()->AddComponent<engine::NavMeshObstacle>();
    obstacle->shape = engine::NavMeshObstacleShape::Box;
    obstacle->carving = true;
    if (const auto* box = GetComponentInChildren<engine::BoxCollider>(true)) {
        obstacle->center = box->Center();
        obstacle->size = box->Size();
    }
    obstacle_ = obstacle;
    return true;
}

// Emptying the reference lets a later AddObstacle create a new obstacle.
void DrivableVehicle::RemoveObstacle() {
    if (engine::NavMeshObstacle* obstacle = obstacle_.Get()) engine::Destroy(obstacle);
    obstacle_ = nullptr;
}

void VehicleSpecific::Register(engine::TypeRegistry& r) {
    r.Type<VehicleSpecific>("DunorGame.Vehicle.VehicleSpecific")
        .Base<engine::Behaviour>()
        .Field("Skeleton", &VehicleSpecific::Skeleton)
        .Field("PlayerOnlySkeleton", &VehicleSpecific::PlayerOnlySkeleton)
        .Field("MaxHeight", &VehicleSpecific::MaxHeight)
        .Field("IsArmored", &VehicleSpecific::IsArmored)
        .Field("HasRadio", &VehicleSpecific::HasRadio);
}

void VehicleController::Register(engine::TypeRegistry& r) {
    r.Type<VehicleController>("DunorGame.Vehicle.VehicleController")
        .Base<engine::Behaviour>()
        .Field("VehicleType", &VehicleController::VehicleType);
}

void DrivableVehicle::Register(engine::TypeRegistry& r) {
    r.Enum<Vehicle::VehicleType>("DunorGame.Vehicle.VehicleType", {{"None", VehicleType::None},
                                                                   {"Car", VehicleType::Car},
                                                                   {"Any", VehicleType::Any},
                                                                   {"Motorbike", VehicleType::Motorbike},
                                                                   {"Bicycle", VehicleType::Bicycle},
                                                                   {"Tank", VehicleType::Tank},
                                                                   {"Copter", VehicleType::Copter},
                                                                   {"Boat", VehicleType::Boat},
                                                                   {"Plane", VehicleType::Plane},
                                                                   {"Mech", VehicleType::Mech}});
    r.Type<VehiclePointsContainer>("DunorGame.Vehicle.VehiclePointsContainer")
        .Field("EnterFromPositions", &VehiclePointsContainer::EnterFromPositions)
        .Field("JumpOutPosition", &VehiclePointsContainer::JumpOutPosition);
    // The seat data and controller types are registered before the vehicle, whose fields refer to
    // both.
    VehicleSpecific::Register(r);
    VehicleController::Register(r);
    r.Type<DrivableVehicle>("DunorGame.Vehicle.DrivableVehicle")
        .Base<engine::Behaviour>()
        .Field("ExitLeftMinDistance", &DrivableVehicle::ExitLeftMinDistance)
        .Field("ExitRightMinDistance", &DrivableVehicle::ExitRightMinDistance)
        .Field("ExitUpMinDistance", &DrivableVehicle::ExitUpMinDistance)
        .Field("VehiclePoints", &DrivableVehicle::VehiclePoints)
        .Field("VehicleSpecificPrefab", &DrivableVehicle::VehicleSpecificPrefab)
        .Field("ControllerPrefab", &DrivableVehicle::ControllerPrefab)
        .Field("SimpleModel", &DrivableVehicle::SimpleModel);
}

}  // namespace DunorGame::Vehicle
