#pragma once

#include "engine/anim/StateHook.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class AudioClip;
}  // namespace engine

namespace DunorGame::GlobalComponent {

// Plays a clip at the animator's object, on the default point-sound object, when its state is
// entered.
class PlaySoundOnAnimation : public engine::StateHook {
  public:
    engine::Ref<engine::AudioClip> sound;

    void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& info,
                      int layerIndex) override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent
