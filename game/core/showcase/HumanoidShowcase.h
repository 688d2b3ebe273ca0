#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
}  // namespace engine

namespace DunorGame::GlobalComponent {

// Puts a humanoid through idle, walk, run and jump in place, with footsteps, so that the animation
// set can be seen in the city until the player and the pedestrians walk it.
class HumanoidShowcase : public engine::Behaviour {
  public:
    float PhaseSeconds = 3.0f;
    float WalkSpeed = 1.5f;
    float RunSpeed = 4.5f;
    std::vector<engine::Ref<engine::AudioClip>> FootstepClips;

    void Start() override;
    void Update() override;
    // The stand-in stays in place: root motion is not applied.
    void OnAnimatorMove() override {}
    // Called by the walking clips' events.
    void Footsteps();

    int Phase() const { return phase_; }

    static void Register(engine::TypeRegistry& registry);

  private:
    void EnterPhase(int phase);

    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::AudioSource> audio_;
    float phaseTime_ = 0;
    int phase_ = 0;
    int nextStep_ = 0;
};

}  // namespace DunorGame::GlobalComponent
