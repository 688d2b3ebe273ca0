#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace DunorGame::Character {
class Player;
}

namespace DunorGame::Weapon {

// Ammunition that several weapons share; stored under AmmoName + "Bullets".
class JointAmmoContainer : public engine::Behaviour {
  public:
    std::string AmmoName;
    int ammoCount = 0;

    int AmmoCount() const { return GetAmmoCount(); }
    void SetAmmoCount(int count) { ammoCount = count; }
    virtual int GetAmmoCount() const { return ammoCount; }

    static void Register(engine::TypeRegistry& registry);
};

// The player's stamina as shared ammunition. Bullets taken out still come off the count, never off
// the stamina.
class EnergyAmmoContainer : public JointAmmoContainer {
  public:
    bool IsPlayer = false;

    // An IsPlayer container takes the player's stamina.
    void Awake() override;
    int GetAmmoCount() const override;

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Ref<Character::Player> staminaOwner_;
};

}  // namespace DunorGame::Weapon
