#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

class Animation;
class Animator;

// Evaluates the enabled animators in the frame's animation phase (AnimatePhysics ones in each fixed
// step instead), then the legacy clip players. Animators register themselves when enabled.
class AnimModule : public RuntimeModule {
  public:
    static constexpr int kOrder = 400;
    // Idempotent: returns the module already installed.
    static AnimModule* Install(Runtime& runtime);

    const char* Name() const override { return "anim"; }
    void Animate(float dt) override;
    void PhysicsStep(float dt) override;

    void Register(Animator* animator);
    void Unregister(Animator* animator);
    void Register(Animation* animation);
    void Unregister(Animation* animation);
    size_t AnimatorCount() const { return animators_.size(); }

  private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> animations_;
};

}  // namespace engine
