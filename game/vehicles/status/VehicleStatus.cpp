/*
 * Finds and remembers who is driving a vehicle, and sets up the damageable entity that represents
 * a seated driver. The lookup starts from the vehicle object above the status, and a pool callback
 * drops the remembered driver when its object is returned, so a reused object is not mistaken for
 * the driver.
 */
#include "game/vehicles/status/VehicleStatus.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/characters/human/Human.h"
#include "game/characters/player/Player.h"
#include "game/core/pool/PoolManager.h"
#include "game/vehicles/status/DriverVehicleStatus.h"

namespace DunorGame::Vehicle {

using GlobalComponent::PoolManager;

Character::HitEntity* VehicleStatus::GetVehicleDriver() {
    if (Character::HitEntity* known = currentDriver.Get()) return known;
    engine::Transform* parent = GetTransform()->Parent();
    // A status without a parent searches from its own object; the cast gives both branches the
    // common Component type.
    engine::Component* vehicle = parent ? static_cast<engine::Component*>(parent) : this;
    Character::HitEntity* found = vehicle->GetComponentInChildren<Enemy::DriverVehicleStatus>();
    // Humans are tried only after seat substitutes, so a substitute takes damage in place of a
    // human found under the same vehicle.
    if (!found) found = vehicle->GetComponentInChildren<Character::Human>();
    if (!found) return nullptr;
    currentDriver = found;
    if (PoolManager::HasInstance()) {
        // The callback keeps a Ref and checks it, because this status may be gone when the driver
        // is returned.
        engine::Ref<VehicleStatus> self = this;
        PoolManager::Instance()->AddBeforeReturnEvent(found->GetGameObject(),
                                                      PoolManager::PoolEvent(
                                                          [self](engine::GameObject*) {
                                                              if (VehicleStatus* s = self.Get())
                                                                  s->currentDriver = nullptr;
                                                          },
                                                          this));
    }
    return found;
}

void VehicleStatus::Register(engine::TypeRegistry& r) {
    r.Type<VehicleStatus>("DunorGame.Vehicle.VehicleStatus").Base<Character::HitEntity>();
    Enemy::DriverVehicleStatus::Register(r);
}

}  // namespace DunorGame::Vehicle

namespace DunorGame::Enemy {

void DriverVehicleStatus::Init(engine::GameObject* newDriver) {
    // A null driver is treated like a non-player: 100 of 100 health and the civilian faction.
    auto* player = newDriver ? newDriver->GetComponent<Character::Player>() : nullptr;
    IsPlayerDriver = player != nullptr;
    if (player) {
        // The numbers are taken at this moment; a later Init is needed to pick up changes in the
        // player's health.
        Health.Setup(player->Health.Current, player->Health.Max);
        Faction = player->Faction;
    } else {
        Health.Setup(100, 100);
        Faction = Character::Faction::Civilian;
    }
}

void DriverVehicleStatus::Register(engine::TypeRegistry& r) {
    r.Type<DriverVehicleStatus>("DunorGame.Enemy.DriverVehicleStatus").Base<Character::HitEntity>();
}

}  // namespace DunorGame::Enemy
