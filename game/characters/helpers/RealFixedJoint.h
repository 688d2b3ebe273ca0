#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
class Transform;
}

namespace DunorGame::GlobalComponent {

// A two-bone arm reach on the upper-arm bone: after each frame's animation it swings the upper arm and
// bends the elbow (law of cosines) so that the forearm points at the target, blended into the
// animated pose.
class RealFixedJoint : public engine::Behaviour {
  public:
    bool Debug = false;
    engine::Ref<engine::Transform> Forearm;
    engine::Ref<engine::Transform> Hand;
    engine::Ref<engine::Transform> Target;
    engine::Ref<engine::Transform> RooTransform;
    engine::Vector3 OfsetRotation{90, 0, 0};         // the root's angles while the arm is solved
    engine::Vector3 ForearmOfsetRotation{90, 0, 0};  // added to the forearm afterwards
    engine::Vector3 HandOfsetRotation{90, 0, 0};     // added to this bone, the upper arm, afterwards
    float Transition = 0.1f;                         // blend toward the solved pose, 0..1
    float elbowAngle = 0;                            // degrees about the shoulder-to-target line

    engine::Ref<engine::Transform> armIK;
    engine::Ref<engine::Transform> armRotation;
    float upperArmLength = 0;
    float forearmLength = 0;
    float armLength = 0;

    void Start() override;
    void LateUpdate() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    // Points `bone` along `armIK`'s swing from `toward` to the target, keeping its twist.
    void Aim(engine::Transform* bone, const engine::Transform* toward);
};

}  // namespace DunorGame::GlobalComponent
