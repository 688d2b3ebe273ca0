/*
 * On state entry, reads the animator's position once and hands it with the clip to
 * PointSoundManager. Without an animator nothing plays.
 */
#include "game/core/sound/PlaySoundOnAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"
#include "game/core/sound/PointSoundManager.h"

namespace DunorGame::GlobalComponent {

void PlaySoundOnAnimation::OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& info,
                                        int layerIndex) {
    StateHook::OnStateEnter(animator, info, layerIndex);
    if (!animator) return;
    // Instance logs an error when no manager is registered, and the sound is skipped. The null
    // template selects the manager's default sound object.
    if (PointSoundManager* sounds = PointSoundManager::Instance())
        sounds->PlayCustomClipAtPoint(animator->GetTransform()->Position(), sound.Get(), nullptr);
}

void PlaySoundOnAnimation::Register(engine::TypeRegistry& r) {
    r.Type<PlaySoundOnAnimation>("DunorGame.GlobalComponent.PlaySoundOnAnimation")
        .Base<engine::StateHook>()
        .Field("sound", &PlaySoundOnAnimation::sound);
}

}  // namespace DunorGame::GlobalComponent
