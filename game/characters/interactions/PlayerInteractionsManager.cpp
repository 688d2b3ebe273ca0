/*
 * Holds one registered manager in a function-local reference, claimed in Awake and released in
 * OnDestroy, through which callers reach the player and the vehicle flags. DieInCar uses that
 * state to take a seated player out of the vehicle and hand over to the death manager.
 */
#include "game/characters/interactions/PlayerInteractionsManager.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "game/camera/manager/CameraManager.h"
#include "game/characters/death/PlayerDieManager.h"
#include "game/characters/player/Player.h"
#include "game/vehicles/drivable/DrivableVehicle.h"

namespace DunorGame::Character {

namespace {
engine::Ref<PlayerInteractionsManager>& TheInstance() {
    static engine::Ref<PlayerInteractionsManager> instance;
    return instance;
}
}  // namespace

PlayerInteractionsManager& PlayerInteractionsManager::Instance() {
    PlayerInteractionsManager* m = TheInstance().Get();
    if (!m) throw engine::InvalidOperationException("PlayerInteractionsManager is not initialized");
    return *m;
}

bool PlayerInteractionsManager::HasInstance() {
    return TheInstance().Get() != nullptr;
}

void PlayerInteractionsManager::Awake() {
    // A later manager leaves the slot alone, so references obtained through Instance keep pointing
    // at the first.
    if (!TheInstance().Get()) TheInstance() = this;
}

void PlayerInteractionsManager::OnDestroy() {
    // The comparison lets an unregistered duplicate be destroyed without emptying the slot.
    if (TheInstance().Get() == this) TheInstance().Reset();
}

Character::Player* PlayerInteractionsManager::Player() {
    // While no player is found the reference stays null, so each call searches the scene again.
    if (!player.Get()) player = engine::FindObjectOfType<Character::Player>();
    return player.Get();
}

void PlayerInteractionsManager::DieInCar() {
    // The flag is cleared further down, so a repeated call for the same death ends here.
    if (!inVehicle) return;
    if (Character::Player* p = Player()) p->Dead = true;
    if (CameraSystem::CameraManager* cm = CameraSystem::CameraManager::Instance())
        if (CameraSystem::CameraMode* dead = cm->CameraModeOnDead.Get()) cm->SetMode(dead, false);
    if (Vehicle::DrivableVehicle* vehicle = LastDrivableVehicle.Get()) vehicle->GetOut();
    // Both flags drop before the death manager is called, so code run from OnPlayerDie already
    // sees the player as out of the vehicle.
    inVehicle = false;
    sitInVehicle = false;
    if (PlayerDieManager* deaths = PlayerDieManager::Instance()) deaths->OnPlayerDie();
}

void PlayerInteractionsManager::SwitchInOutVehicleButtons(bool, bool, bool) {}

void PlayerInteractionsManager::Register(engine::TypeRegistry& r) {
    r.Type<PlayerInteractionsManager>("DunorGame.Character.PlayerInteractionsManager")
        .Base<engine::Behaviour>()
        .Field("player", &PlayerInteractionsManager::player)
        .ExecutionOrder(-80);
}

}  // namespace DunorGame::Character
