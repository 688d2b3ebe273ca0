/*
 * Links a melee animator state to the weapon controller. Entering the state re-arms the hook and
 * stores the "Melee" value, and the first update after that spends the arming on one
 * MeleeWeaponAttack call. The controller is looked up on the animator's object and kept for later
 * entries.
 */
#include "game/weapons/melee/MeleeHitAssistant.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/weapons/controller/WeaponController.h"

namespace DunorGame::Character {

void MeleeHitAssistant::OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo&, int) {
    previousInteger = 0;
    if (!animator) return;
    meleeAttackState = animator->GetInteger("Melee");
    if (!weaponController) WeaponControllerInitialize(animator);
}

void MeleeHitAssistant::OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo&, int) {
    if (previousInteger != 0) return;
    // Marked before the controller lookup, so a missing controller costs this entry its swing and
    // is not searched for and logged again on each update.
    previousInteger = 1;
    if (!weaponController && animator) WeaponControllerInitialize(animator);
    if (Weapon::WeaponController* controller = weaponController.Get())
        controller->MeleeWeaponAttack(meleeAttackState);
}

void MeleeHitAssistant::WeaponControllerInitialize(engine::Animator* animator) {
    weaponController = animator->GetComponent<Weapon::WeaponController>();
    if (!weaponController) engine::Log::Error("Can't find WeaponController", animator);
}

void MeleeHitAssistant::Register(engine::TypeRegistry& r) {
    r.Type<MeleeHitAssistant>("DunorGame.Character.MeleeHitAssistant").Base<engine::StateHook>();
}

void RegisterWeaponsMeleeTypes() {
    MeleeHitAssistant::Register(engine::TypeRegistry::Instance());
}

}  // namespace DunorGame::Character
