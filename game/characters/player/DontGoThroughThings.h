#pragma once

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace DunorGame::Character {

namespace CharacterController {
class AnimationController;
}

// Keeps a fast body in the air from passing through thin colliders between two physics steps: the
// path of its chest since the last step is cast, and a solid wall on it stops the body short of it.
class DontGoThroughThings : public engine::Behaviour {
  public:
    static constexpr float minDeltaTime = 0.3f;
    static constexpr float kMaxSpeedAfterStop = 5;

    engine::LayerMask layerMask = engine::LayerMask::All();
    float skinWidth = 0.1f;
    // Kept for the scene data; the notification of a trigger on the path is always sent.
    bool sendTriggerMessage = false;

    // A new previous position, taken as it is (a teleport sets it so that the jump is not cast).
    void SetPrevPostion(const engine::Vector3& position) { previousPosition = position; }
    const engine::Vector3& PreviousPosition() const { return previousPosition; }
    float PartialExtent() const { return partialExtent; }

    void Start() override;
    // A body switched off and on again (a teleport) did not travel between its two poses.
    void OnEnable() override;
    void FixedUpdate() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    float minimumExtent = 0;
    float partialExtent = 0;
    float previousTime = 0;
    engine::Vector3 previousPosition;
    engine::Vector3 offset;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::Collider> collider;
    engine::Ref<CharacterController::AnimationController> animationController;
};

}  // namespace DunorGame::Character
