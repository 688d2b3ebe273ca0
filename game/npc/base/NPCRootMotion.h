#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
}

namespace DunorGame::Enemy {

class BaseNPC;

// Beside the animator of an NPC's model: the model's root motion carries the NPC's body on the root
// (the walk moves the NPC; the model itself stays where the root is). The walk's footstep events
// sound on the root's audio source.
class NPCRootMotion : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::AudioClip>> FootstepClips;

    void OnAnimatorMove() override;
    void Footsteps();

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Ref<BaseNPC> npc_;
    bool searched_ = false;
    size_t nextStep_ = 0;
};

}  // namespace DunorGame::Enemy
