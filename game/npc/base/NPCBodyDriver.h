#pragma once

#include <vector>

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace DunorGame::Character {
class HitEntity;
}

namespace DunorGame::Enemy {

// What a controller that moves the NPC's body itself takes from the model's animator: the root motion,
// the inverse-kinematics pass and the smash of the attack clips. The model's animator sits below the
// NPC's root, the driver on the pooled controller, so these come through the model (NPCRootMotion).
class NPCBodyDriver {
  public:
    virtual ~NPCBodyDriver() = default;
    // False leaves the root motion to the model's own handling.
    virtual bool BodyAnimatorMove(engine::Animator& animator) = 0;
    virtual void BodyAnimatorIK(engine::Animator& animator, int layerIndex) = 0;
    virtual void Smash(Character::HitEntity* owner, const std::vector<engine::GameObject*>& ignored) = 0;
};

}  // namespace DunorGame::Enemy
