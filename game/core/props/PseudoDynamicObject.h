#pragma once

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace DunorGame::GlobalComponent {

// A static city prop that becomes a rigid body when struck hard enough (or when asked) and goes back to
// its recorded pose, static again, once its object is switched off (its sector stashed).
class PseudoDynamicObject : public engine::Behaviour {
  public:
    int BodyMass = 100;
    // The smallest collision impulse (N·s) that makes the prop dynamic.
    float StayImpulse = 1000.0f;
    // The speed cap while dynamic, m/s.
    float MaxVelocity = 75.0f;
    // The prop has an animation component that must stop while it is dynamic.
    bool isAnimated = false;
    bool IsDebug = false;

    // Makes the prop dynamic (once) and applies force as an impulse and direction as an angular impulse.
    void ReplaceOnDynamic(const engine::Vector3& force, const engine::Vector3& direction);
    bool IsDynamic() const { return alreadyDynamic_; }
    engine::Rigidbody* OwnRigidbody() const { return ownRigidbody_.Get(); }
    const engine::Vector3& InitialPosition() const { return initialPosition_; }

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void Register(engine::TypeRegistry& registry);

  private:
    void SetAnimationEnabled(bool enabled);

    engine::Vector3 initialPosition_;
    engine::Quaternion initialRotation_;
    engine::Ref<engine::Rigidbody> ownRigidbody_;
    bool alreadyDynamic_ = false;
};

}  // namespace DunorGame::GlobalComponent
