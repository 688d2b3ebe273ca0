#pragma once

#include <limits>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace engine {

class Rigidbody;
struct JointState;

// Ties the body on this object (added when missing) to connectedBody, or to the world when there
// is none. The joint frame sits at `anchor` (local to this object) with its x along `axis`; it is
// fixed in both bodies the first time the joint is built, so later poses do not move it. A joint
// whose force or torque exceeds its break limit is removed after the step, OnJointBreak(force) goes
// to this object's components and the joint component is destroyed. Joints are always released
// before the bodies they hold.
class Joint : public Component {
  public:
    bool HandlesPhysicsMessages() const override { return false; }
    Joint();
    ~Joint() override;

    Rigidbody* ConnectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    const Vector3& Anchor() const { return anchor_; }
    void SetAnchor(const Vector3& anchor);
    const Vector3& Axis() const { return axis_; }
    void SetAxis(const Vector3& axis);
    bool AutoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    // Local to the connected body's object (world space without one). Read back once built.
    Vector3 ConnectedAnchor() const;
    void SetConnectedAnchor(const Vector3& anchor);
    float BreakForce() const { return breakForce_; }
    void SetBreakForce(float force) { breakForce_ = force; }
    float BreakTorque() const { return breakTorque_; }
    void SetBreakTorque(float torque) { breakTorque_ = torque; }
    // Whether the two joined bodies collide with each other.
    bool EnableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    // What the joint applied to this body in the last step; the torque is about the anchor.
    Vector3 CurrentForce() const;
    Vector3 CurrentTorque() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  protected:
    // Frames are the joint frame in each body's centre-of-mass frame (x along the axis, y along the
    // secondary axis). Called with both bodies in the simulation.
    virtual btTypedConstraint* CreateConstraint(btRigidBody& connected, btRigidBody& own,
                                                const btTransform& inConnected, const btTransform& inOwn) = 0;
    // Once per step before the simulation (springs).
    virtual void BeforeStep(float) {}
    // The second axis of the joint frame, in this object's space.
    virtual Vector3 SecondaryAxis() const;
    // Drops the built constraint so that the next step builds it again; with resetFrames the frame is
    // taken afresh from the current poses.
    void Rebuild(bool resetFrames);
    btTypedConstraint* Constraint() const;

  private:
    friend class PhysicsWorld;
    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_;
    Vector3 axis_ = Vector3::Right();
    bool autoConfigureConnectedAnchor_ = true;
    Vector3 connectedAnchor_;
    float breakForce_ = std::numeric_limits<float>::infinity();
    float breakTorque_ = std::numeric_limits<float>::infinity();
    bool enableCollision_ = false;
    std::unique_ptr<JointState> state_;
};

// Holds the two bodies in their relative pose at the time it was built.
class FixedJoint : public Joint {
  protected:
    btTypedConstraint* CreateConstraint(btRigidBody& connected, btRigidBody& own,
                                        const btTransform& inConnected, const btTransform& inOwn) override;
};

}  // namespace engine
