/*
 * Ties a pooled controller to the NPC it drives: Init records the NPC and, when both animators
 * exist, gives the NPC's animator the controller held by AnimatorWithController; DeInit drops the
 * link but leaves that animator controller in place.
 */
#include "game/npc/base/BaseControllerNPC.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "game/npc/base/BaseNPC.h"

namespace DunorGame::Enemy {

void BaseControllerNPC::Init(BaseNPC* controlledNPC) {
    CurrentControlledNpc = controlledNPC;
    IsInited = true;
    engine::Animator* from = AnimatorWithController.Get();
    engine::Animator* to = controlledNPC ? controlledNPC->NPCAnimator.Get() : nullptr;
    if (from && to) to->SetRuntimeAnimatorController(from->GetRuntimeAnimatorController());
}

void BaseControllerNPC::DeInit() {
    CurrentControlledNpc = nullptr;
    IsInited = false;
}

void BaseControllerNPC::Register(engine::TypeRegistry& r) {
    r.Type<BaseControllerNPC>("DunorGame.Enemy.BaseControllerNPC")
        .Base<engine::Behaviour>()
        .Field("AnimatorWithController", &BaseControllerNPC::AnimatorWithController);
}

}  // namespace DunorGame::Enemy
