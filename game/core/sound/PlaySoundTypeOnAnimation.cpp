/*
 * On state entry, asks PointSoundManager for a sound of the configured kind at the animator's
 * current position. Without an animator or a manager nothing plays.
 */
#include "game/core/sound/PlaySoundTypeOnAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "game/core/sound/PointSoundManager.h"

namespace DunorGame::GlobalComponent {

void PlaySoundTypeOnAnimation::OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& info,
                                            int layerIndex) {
    StateHook::OnStateEnter(animator, info, layerIndex);
    if (!animator) return;
    // A kind left at None is looked up like the others: it matches entries configured as None, or
    // logs an error.
    if (PointSoundManager* sounds = PointSoundManager::Instance())
        sounds->PlaySoundAtPoint(animator->GetTransform()->Position(), soundType);
}

void PlaySoundTypeOnAnimation::Register(engine::TypeRegistry& r) {
    r.Type<PlaySoundTypeOnAnimation>("DunorGame.GlobalComponent.PlaySoundTypeOnAnimation")
        .Base<engine::StateHook>()
        .Field("soundType", &PlaySoundTypeOnAnimation::soundType);
}

}  // namespace DunorGame::GlobalComponent
