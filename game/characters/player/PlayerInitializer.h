#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace DunorGame::Weapon {
class WeaponController;
}  // namespace DunorGame::Weapon

namespace DunorGame::Shop {
class PlayerStoreProfile;
}  // namespace DunorGame::Shop

namespace DunorGame::Character {

namespace CharacterController {
class AnimationController;
}
class Player;
class SurfaceSensor;

// Starts the player's parts in the order in which each finds what it needs already set up: the
// animation controller, the weapon controller, the player, the stored weapons, the water sensing.
class PlayerInitializer : public engine::Behaviour {
  public:
    engine::Ref<CharacterController::AnimationController> PlayerAm;
    engine::Ref<Weapon::WeaponController> PlayerWc;
    engine::Ref<Character::Player> PlayerStatus;
    engine::Ref<Shop::PlayerStoreProfile> PlayerSp;
    engine::Ref<Character::SurfaceSensor> WaterSensor;

    void Awake() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Character
