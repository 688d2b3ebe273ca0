#pragma once

#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {

// The part of a six-axis joint that ragdolls need: each linear and angular axis of the joint frame
// (x = axis, y = secondaryAxis) is locked, limited or free. Linear limits are symmetric distances;
// angular x has a low and a high limit, y and z a symmetric one (degrees, y within 90).
class ConfigurableJoint : public Joint {
  public:
    const Vector3& GetSecondaryAxis() const { return secondaryAxis_; }
    void SetSecondaryAxis(const Vector3& axis);
    ConfigurableJointMotion XMotion() const { return xMotion_; }
    ConfigurableJointMotion YMotion() const { return yMotion_; }
    ConfigurableJointMotion ZMotion() const { return zMotion_; }
    void SetLinearMotion(ConfigurableJointMotion x, ConfigurableJointMotion y, ConfigurableJointMotion z);
    ConfigurableJointMotion AngularXMotion() const { return angularXMotion_; }
    ConfigurableJointMotion AngularYMotion() const { return angularYMotion_; }
    ConfigurableJointMotion AngularZMotion() const { return angularZMotion_; }
    void SetAngularMotion(ConfigurableJointMotion x, ConfigurableJointMotion y, ConfigurableJointMotion z);
    const SoftJointLimit& LinearLimit() const { return linearLimit_; }
    void SetLinearLimit(const SoftJointLimit& limit);
    const SoftJointLimit& LowAngularXLimit() const { return lowAngularXLimit_; }
    void SetLowAngularXLimit(const SoftJointLimit& limit);
    const SoftJointLimit& HighAngularXLimit() const { return highAngularXLimit_; }
    void SetHighAngularXLimit(const SoftJointLimit& limit);
    const SoftJointLimit& AngularYLimit() const { return angularYLimit_; }
    void SetAngularYLimit(const SoftJointLimit& limit);
    const SoftJointLimit& AngularZLimit() const { return angularZLimit_; }
    void SetAngularZLimit(const SoftJointLimit& limit);

  protected:
    btTypedConstraint* CreateConstraint(btRigidBody& connected, btRigidBody& own,
                                        const btTransform& inConnected, const btTransform& inOwn) override;
    Vector3 SecondaryAxis() const override { return secondaryAxis_; }

  private:
    Vector3 secondaryAxis_ = Vector3::Up();
    ConfigurableJointMotion xMotion_ = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion_ = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion_ = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion_ = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion_ = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion_ = ConfigurableJointMotion::Free;
    SoftJointLimit linearLimit_;
    SoftJointLimit lowAngularXLimit_;
    SoftJointLimit highAngularXLimit_;
    SoftJointLimit angularYLimit_;
    SoftJointLimit angularZLimit_;
};

}  // namespace engine
