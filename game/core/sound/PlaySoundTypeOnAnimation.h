#pragma once

#include "engine/anim/StateHook.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/sound/TypeOfSound.h"

namespace DunorGame::GlobalComponent {

// Plays a point sound of a kind at the animator's object when its state is entered.
class PlaySoundTypeOnAnimation : public engine::StateHook {
  public:
    TypeOfSound soundType = TypeOfSound::None;

    void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& info,
                      int layerIndex) override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent
