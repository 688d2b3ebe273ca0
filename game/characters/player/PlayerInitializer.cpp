/*
 * Fills in the five part references when the player wakes, stops with an exception if one is still
 * empty, and otherwise starts the parts one by one. References that are already set, for instance
 * through the registered fields, are kept; only empty ones are looked up. The check sits between
 * the lookups and the first start call, so an incomplete player never ends up half started.
 */
#include "game/characters/player/PlayerInitializer.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Reflect.h"
#include "game/characters/animation/AnimationController.h"
#include "game/characters/player/Player.h"
#include "game/characters/sensing/SurfaceSensor.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/store/PlayerStoreProfile.h"

namespace DunorGame::Character {

void PlayerInitializer::Awake() {
    if (!PlayerAm) PlayerAm = GetComponent<CharacterController::AnimationController>();
    if (!PlayerWc) PlayerWc = GetComponent<Weapon::WeaponController>();
    if (!PlayerStatus) PlayerStatus = GetComponent<Character::Player>();
    if (!PlayerSp) PlayerSp = GetComponent<Shop::PlayerStoreProfile>();
    if (!WaterSensor) WaterSensor = GetComponentInChildren<Character::SurfaceSensor>(true);
    // A player without one of its parts is a broken set-up: say which, and start nothing.
    const char* missing = !PlayerAm       ? "AnimationController"
                          : !PlayerWc     ? "WeaponController"
                          : !PlayerStatus ? "Player"
                          : !PlayerSp     ? "PlayerStoreProfile"
                          : !WaterSensor  ? "SurfaceSensor"
                                          : nullptr;
    // Only the first gap is named. With both Player and SurfaceSensor absent the message ends in
    // "Player", and the sensor is reported once that is put right.
    if (missing)
        throw engine::InvalidOperationException(std::string("PlayerInitializer: the player has no ") +
                                                missing);
    // These calls have no null tests because the check above covers each reference.
    PlayerAm->Initialization();
    PlayerWc->Initialization();
    PlayerStatus->Initialization(true);
    PlayerSp->InitWeaponsProfile();
    WaterSensor->Init();
}

void PlayerInitializer::Register(engine::TypeRegistry& r) {
    r.Type<PlayerInitializer>("DunorGame.Character.PlayerInitializer")
        .Base<engine::Behaviour>()
        .Field("PlayerAm", &PlayerInitializer::PlayerAm)
        .Field("PlayerWc", &PlayerInitializer::PlayerWc)
        .Field("PlayerStatus", &PlayerInitializer::PlayerStatus)
        .Field("PlayerSp", &PlayerInitializer::PlayerSp)
        .Field("WaterSensor", &PlayerInitializer::WaterSensor);
}

}  // namespace DunorGame::Character
