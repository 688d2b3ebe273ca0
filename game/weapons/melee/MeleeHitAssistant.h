#pragma once

#include "engine/anim/StateHook.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace DunorGame::Weapon {
class WeaponController;
}

namespace DunorGame::Character {

// On a melee state of the character's animator: starts the current weapon's swing once per entry into
// the state, on its first update, with the "Melee" value the state was entered with.
class MeleeHitAssistant : public engine::StateHook {
  public:
    engine::Ref<Weapon::WeaponController> weaponController;
    // 0 until the state has fired.
    int previousInteger = 0;
    int meleeAttackState = 0;

    void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& info,
                      int layerIndex) override;
    void OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo& info,
                       int layerIndex) override;

    static void Register(engine::TypeRegistry& registry);

  private:
    void WeaponControllerInitialize(engine::Animator* animator);
};

// Registers the types of the hand-to-hand concern.
void RegisterWeaponsMeleeTypes();

}  // namespace DunorGame::Character
