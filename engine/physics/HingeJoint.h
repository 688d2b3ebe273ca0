#pragma once

#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsRecords.h"

class btHingeConstraint;

namespace engine {

// Rotation about `axis` only. The angle is this body's turn about the axis relative to the connected
// body (degrees, 0 when built; positive as Quaternion::AngleAxis turns); limits, spring target and
// motor speed use the same sign. The spring torque is spring * (target - angle) - damper * velocity,
// with angles in radians.
class HingeJoint : public Joint {
  public:
    bool UseLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    const JointLimits& Limits() const { return limits_; }
    void SetLimits(const JointLimits& limits);
    bool UseSpring() const { return useSpring_; }
    void SetUseSpring(bool use) { useSpring_ = use; }
    const JointSpring& Spring() const { return spring_; }
    void SetSpring(const JointSpring& spring) { spring_ = spring; }
    bool UseMotor() const { return useMotor_; }
    void SetUseMotor(bool use);
    const JointMotor& Motor() const { return motor_; }
    void SetMotor(const JointMotor& motor);

    float Angle() const;
    // Degrees per second.
    float Velocity() const;

  protected:
    btTypedConstraint* CreateConstraint(btRigidBody& connected, btRigidBody& own,
                                        const btTransform& inConnected, const btTransform& inOwn) override;
    void BeforeStep(float dt) override;

  private:
    void ApplySettings(float dt);
    void ConfigureHinge(btHingeConstraint& hinge, float dt) const;

    bool useLimits_ = false;
    JointLimits limits_;
    bool useSpring_ = false;
    JointSpring spring_;
    bool useMotor_ = false;
    JointMotor motor_;
};

}  // namespace engine
