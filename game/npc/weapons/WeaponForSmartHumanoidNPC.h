#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/weapons/kinds/Weapon.h"

namespace engine {
class GameObject;
}

namespace DunorGame::Enemy {

class BaseNPC;
class SmartHumanoidWeaponController;

// A pooled case of weapons for a combat NPC: the weapons hang below a right-hand and a left-hand
// placeholder, which go into the NPC's hands while the case is fitted.
class WeaponForSmartHumanoidNPC : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> RightHandWeaponPlaceholder;
    engine::Ref<engine::GameObject> LeftHandWeaponPlaceholder;

    // Prepares the weapons, moves the placeholders into the NPC's hands and hands the weapons over.
    void Init(SmartHumanoidWeaponController* controller, BaseNPC* npc);
    // Empties the controller's list and takes the placeholders back.
    void DeInit();
    // The first time gathers the weapons and their reserves, hidden; later times restore the reserves.
    void WeaponsInitialize();

    const std::vector<engine::Ref<Weapon::Weapon>>& WeaponsInCase() const { return weaponsInCase; }
    SmartHumanoidWeaponController* CurrentWeaponController() const;

    static void Register(engine::TypeRegistry& registry);

  private:
    std::vector<engine::Ref<Weapon::Weapon>> weaponsInCase;
    std::vector<int> weaponsStartAmmo;
    engine::Ref<SmartHumanoidWeaponController> currentWeaponController;
    bool gathered_ = false;
};

}  // namespace DunorGame::Enemy
