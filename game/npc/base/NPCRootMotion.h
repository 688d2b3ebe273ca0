#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
}

namespace DunorGame::Enemy {

class BaseNPC;
class NPCBodyDriver;

// Beside the animator of an NPC's model: the model's root motion carries the NPC's body on the root
// (the walk moves the NPC; the model itself stays where the root is). The walk's footstep events
// sound on the root's audio source. A controller that drives the body itself (an NPCBodyDriver beside
// it) gets the root motion and the look-at pass instead; the attack clips' smash reaches the NPC.
class NPCRootMotion : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::AudioClip>> FootstepClips;

    void OnAnimatorMove() override;
    void OnAnimatorIK(int layerIndex) override;
    void Footsteps();
    // The smash clip's event.
    void Smash();

    static void Register(engine::TypeRegistry& registry);

  private:
    BaseNPC* Npc();
    NPCBodyDriver* Driver();

    engine::Ref<BaseNPC> npc_;
    bool searched_ = false;
    size_t nextStep_ = 0;
};

}  // namespace DunorGame::Enemy
