/*
 * Builds a Bullet hinge between two bodies and keeps it in step with the joint's fields. The limit
 * and motor setters store a value and push it through ApplySettings to a live constraint; without
 * one it waits in its field until CreateConstraint runs ConfigureHinge. The spring is no part of
 * the constraint: BeforeStep applies it as torque.
 */
#include "engine/physics/HingeJoint.h"
#include "engine/core/Mathf.h"

#include "engine/core/Time.h"
#include "engine/physics/internal/BulletMath.h"

namespace engine {

namespace {

// Bullet's hinge turns about the frame's z; ours about its x.
btTransform AxisOnZ(const btTransform& frame) {
    // Cyclic shift of the columns: the new x, y, z are the old y, z, x. A plain swap of x and z
    // would mirror the frame instead of turning it.
    const btMatrix3x3 xToZ(0, 0, 1, 1, 0, 0, 0, 1, 0);
    return btTransform(frame.getBasis() * xToZ, frame.getOrigin());
}
}  // namespace

void HingeJoint::SetUseLimits(bool use) {
    useLimits_ = use;
    ApplySettings(Time::kFixedDeltaTime);
}

void HingeJoint::SetLimits(const JointLimits& limits) {
    limits_ = limits;
    ApplySettings(Time::kFixedDeltaTime);
}

void HingeJoint::SetUseMotor(bool use) {
    useMotor_ = use;
    ApplySettings(Time::kFixedDeltaTime);
}

void HingeJoint::SetMotor(const JointMotor& motor) {
    motor_ = motor;
    ApplySettings(Time::kFixedDeltaTime);
}

float HingeJoint::Angle() const {
    auto* h = static_cast<btHingeConstraint*>(Constraint());
    return h ? h->getHingeAngle() / Mathf::Deg2Rad : 0.0f;
}

float HingeJoint::Velocity() const {
    auto* h = static_cast<btHingeConstraint*>(Constraint());
    if (!h) return 0;
    // Column 2 is the z that AxisOnZ filled with the joint axis, here turned into world space to
    // match the angular velocities.
    const btVector3 axis =
        h->getRigidBodyA().getWorldTransform().getBasis() * h->getAFrame().getBasis().getColumn(2);
    const btVector3 w = h->getRigidBodyB().getAngularVelocity() - h->getRigidBodyA().getAngularVelocity();
    return w.dot(axis) / Mathf::Deg2Rad;
}

btTypedConstraint* HingeJoint::CreateConstraint(btRigidBody& connected, btRigidBody& own,
                                                const btTransform& inConnected, const btTransform& inOwn) {
    // Measured in the connected body's frame, the angle is own's turn about the axis, signed as
    // Quaternion::AngleAxis.
    auto* h = new btHingeConstraint(connected, own, AxisOnZ(inConnected), AxisOnZ(inOwn), true);
    ConfigureHinge(*h, Time::kFixedDeltaTime);
    return h;
}

void HingeJoint::ConfigureHinge(btHingeConstraint& h, float dt) const {
    // A low limit above the high one is how Bullet marks a free hinge.
    if (useLimits_)
        h.setLimit(limits_.min * Mathf::Deg2Rad, limits_.max * Mathf::Deg2Rad, 0.9f, 0.3f, 1.0f);
    else
        h.setLimit(1.0f, -1.0f);
    // Bullet caps the motor by impulse per step, hence force times dt: 10 at 0.02 s gives 0.2.
    h.enableAngularMotor(useMotor_, motor_.targetVelocity * Mathf::Deg2Rad, motor_.force * dt);
}

void HingeJoint::ApplySettings(float dt) {
    if (auto* h = static_cast<btHingeConstraint*>(Constraint())) {
        ConfigureHinge(*h, dt);
        // A sleeping body would not react to the new settings.
        h->getRigidBodyB().activate(true);
    }
}

void HingeJoint::BeforeStep(float) {
    if (!useSpring_) return;
    auto* h = static_cast<btHingeConstraint*>(Constraint());
    if (!h) return;
    btRigidBody& a = h->getRigidBodyA();
    btRigidBody& b = h->getRigidBodyB();
    const btVector3 axis = a.getWorldTransform().getBasis() * h->getAFrame().getBasis().getColumn(2);
    const float angle = h->getHingeAngle();
    const float velocity = (b.getAngularVelocity() - a.getAngularVelocity()).dot(axis);
    // Spring 10, damper 1, target 90 degrees, angle 0 and 2 rad/s give 15.7 - 2 = 13.7.
    const float torque =
        spring_.spring * (spring_.targetPosition * Mathf::Deg2Rad - angle) - spring_.damper * velocity;
    b.applyTorque(axis * torque);
    if (!a.isStaticOrKinematicObject()) a.applyTorque(axis * -torque);
    b.activate(true);
}

}  // namespace engine
