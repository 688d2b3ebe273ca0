#pragma once

#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {

// A ball joint with a swing cone and a twist range, for ragdoll limbs. Twist is about `axis`,
// swing 1 about `swingAxis`, swing 2 about the third axis; limits in degrees.
class CharacterJoint : public Joint {
  public:
    const Vector3& SwingAxis() const { return swingAxis_; }
    void SetSwingAxis(const Vector3& axis);
    const SoftJointLimit& LowTwistLimit() const { return lowTwistLimit_; }
    void SetLowTwistLimit(const SoftJointLimit& limit);
    const SoftJointLimit& HighTwistLimit() const { return highTwistLimit_; }
    void SetHighTwistLimit(const SoftJointLimit& limit);
    const SoftJointLimit& Swing1Limit() const { return swing1Limit_; }
    void SetSwing1Limit(const SoftJointLimit& limit);
    const SoftJointLimit& Swing2Limit() const { return swing2Limit_; }
    void SetSwing2Limit(const SoftJointLimit& limit);

  protected:
    btTypedConstraint* CreateConstraint(btRigidBody& connected, btRigidBody& own,
                                        const btTransform& inConnected, const btTransform& inOwn) override;
    Vector3 SecondaryAxis() const override { return swingAxis_; }

  private:
    Vector3 swingAxis_ = Vector3::Up();
    SoftJointLimit lowTwistLimit_{-20.0f, 0, 0};
    SoftJointLimit highTwistLimit_{70.0f, 0, 0};
    SoftJointLimit swing1Limit_{40.0f, 0, 0};
    SoftJointLimit swing2Limit_{40.0f, 0, 0};
};

}  // namespace engine
