/*
 * Lets the states of an NPC's animator drive its weapons. On entry a hook climbs from the animator
 * to the NPC, takes the weapon controller of its Smart brain and keeps it. Updates then only call
 * that controller: InvokedAttack for shooting, MeleeWeaponAttack for melee. A pool event drops the
 * reference before the brain goes back, and the next entry searches again.
 */
#include "game/npc/weapons/NPCWeaponHooks.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/base/BaseNPC.h"
#include "game/npc/weapons/SmartHumanoidWeaponController.h"

namespace DunorGame::Enemy {

using GlobalComponent::PoolManager;

// A failed search leaves the reference empty, so each state entry tries again. Once it is set, the
// early return also keeps the pool event from being added a second time.
void NPCWeaponHook::FindWeaponController(engine::Animator* animator) {
    if (weaponController || !animator) return;
    // The animator sits on the NPC's model, below the root that holds the NPC.
    BaseNPC* npc = animator->GetComponentInParent<BaseNPC>(true);
    if (!npc || npc->CurrentControllerType() != BaseNPC::NPCControllerType::Smart) return;
    BaseControllerNPC* brain = npc->CurrentController();
    SmartHumanoidWeaponController* found =
        brain ? brain->GetComponent<SmartHumanoidWeaponController>() : nullptr;
    if (!found) return;
    weaponController = found;
    if (PoolManager::HasInstance())
        PoolManager::Instance()->AddBeforeReturnEvent(brain->GetGameObject(),
                                                      {this, &NPCWeaponHook::ForgetController});
}

void NPCWeaponHook::ForgetController(engine::GameObject*) {
    weaponController = nullptr;
}

void NPCShootingAssistant::OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo&, int) {
    FindWeaponController(animator);
    // An AttackDelay of 0.25 gives a ShootSpeed of 4. Without a weapon or a positive delay the
    // parameter keeps its last value.
    if (SmartHumanoidWeaponController* controller = weaponController.Get(); controller && animator)
        if (Weapon::Weapon* w = controller->CurrentWeapon(); w && w->AttackDelay > 0)
            animator->SetFloat("ShootSpeed", 1.0f / w->AttackDelay);
    shooted = false;
}

void NPCShootingAssistant::OnStateUpdate(engine::Animator*, const engine::AnimatorStateInfo& info, int) {
    if (!shooted) {
        if (SmartHumanoidWeaponController* controller = weaponController.Get()) controller->InvokedAttack();
        shooted = true;
    }
    // Tested after the shot, so an update at 0.95 can fire and still clear the flag for the next
    // one.
    if (info.normalizedTime > 0.9f) shooted = false;
}

void NPCMeleeHitAssistant::OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo&, int) {
    FindWeaponController(animator);
    // Read once, so a change of the parameter during the swing does not alter the attack.
    meleeAttackState = animator ? animator->GetInteger("Melee") : 0;
    hitted = false;
}

void NPCMeleeHitAssistant::OnStateUpdate(engine::Animator*, const engine::AnimatorStateInfo&, int) {
    if (hitted) return;
    if (SmartHumanoidWeaponController* controller = weaponController.Get())
        controller->MeleeWeaponAttack(meleeAttackState);
    hitted = true;
}

void NPCShootingAssistant::Register(engine::TypeRegistry& r) {
    r.Type<NPCWeaponHook>("DunorGame.Enemy.NPCWeaponHook").Base<engine::StateHook>();
    r.Type<NPCShootingAssistant>("DunorGame.Enemy.NPCShootingAssistant").Base<NPCWeaponHook>();
}

void NPCMeleeHitAssistant::Register(engine::TypeRegistry& r) {
    r.Type<NPCMeleeHitAssistant>("DunorGame.Enemy.NPCMeleeHitAssistant").Base<NPCWeaponHook>();
}

}  // namespace DunorGame::Enemy
