#pragma once

#include "engine/anim/StateHook.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class GameObject;
}

namespace DunorGame::Enemy {

class SmartHumanoidWeaponController;

// Finds the weapon controller of the combat brain that the animator's NPC runs, and keeps it only until
// that brain goes back to its pool.
class NPCWeaponHook : public engine::StateHook {
  public:
    engine::Ref<SmartHumanoidWeaponController> weaponController;

  protected:
    void FindWeaponController(engine::Animator* animator);

  private:
    void ForgetController(engine::GameObject* pooled);
};

// On the shooting states of an NPC's animator: the state plays at the weapon's rate and fires the
// pending attack on its first update, then again on each update once past 0.9 of its length.
class NPCShootingAssistant : public NPCWeaponHook {
  public:
    bool shooted = false;

    void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& info, int layer) override;
    void OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo& info, int layer) override;

    static void Register(engine::TypeRegistry& registry);
};

// On the melee states of an NPC's animator: one swing per entry, on the first update, with the "Melee"
// value the state was entered with.
class NPCMeleeHitAssistant : public NPCWeaponHook {
  public:
    int meleeAttackState = 0;
    bool hitted = false;

    void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& info, int layer) override;
    void OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo& info, int layer) override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Enemy
