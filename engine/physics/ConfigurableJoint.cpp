/*
 * Turns per-axis motions and limits into a Bullet six-axis spring constraint. Every setter stores
 * its value and then calls Rebuild, and CreateConstraint reads the stored fields, so the store
 * must come first. Range maps each motion to a pair of bounds, used alike for distances and
 * angles.
 */
#include "engine/physics/ConfigurableJoint.h"
#include "engine/core/Mathf.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "engine/physics/internal/BulletMath.h"

namespace engine {

namespace {

// Bullet reads lower > upper as a free axis.
void Range(ConfigurableJointMotion motion, float low, float high, float& lower, float& upper) {
    switch (motion) {
        case ConfigurableJointMotion::Locked:
            // Equal bounds leave no travel; low and high matter only for Limited.
            lower = upper = 0;
            break;
        case ConfigurableJointMotion::Limited:
            lower = low;
            upper = high;
            break;
        case ConfigurableJointMotion::Free:
            // The values only need to be in reverse order; they are a marker, not a distance or
            // angle.
            lower = 1;
            upper = -1;
            break;
    }
}
}  // namespace

void ConfigurableJoint::SetSecondaryAxis(const Vector3& axis) {
    secondaryAxis_ = axis;
    // The one setter here that passes true: it changes the joint frame itself, where the others
    // change motions and limits within it.
    Rebuild(true);
}

void ConfigurableJoint::SetLinearMotion(ConfigurableJointMotion x, ConfigurableJointMotion y,
                                        ConfigurableJointMotion z) {
    // All three are stored before the single Rebuild, so no constraint is made from a half-changed
    // set.
    xMotion_ = x;
    yMotion_ = y;
    zMotion_ = z;
    Rebuild(false);
}

void ConfigurableJoint::SetAngularMotion(ConfigurableJointMotion x, ConfigurableJointMotion y,
                                         ConfigurableJointMotion z) {
    angularXMotion_ = x;
    angularYMotion_ = y;
    angularZMotion_ = z;
    Rebuild(false);
}

void ConfigurableJoint::SetLinearLimit(const SoftJointLimit& limit) {
    linearLimit_ = limit;
    Rebuild(false);
}

void ConfigurableJoint::SetLowAngularXLimit(const SoftJointLimit& limit) {
    lowAngularXLimit_ = limit;
    Rebuild(false);
}

void ConfigurableJoint::SetHighAngularXLimit(const SoftJointLimit& limit) {
    highAngularXLimit_ = limit;
    Rebuild(false);
}

void ConfigurableJoint::SetAngularYLimit(const SoftJointLimit& limit) {
    angularYLimit_ = limit;
    Rebuild(false);
}

void ConfigurableJoint::SetAngularZLimit(const SoftJointLimit& limit) {
    angularZLimit_ = limit;
    Rebuild(false);
}

btTypedConstraint* ConfigurableJoint::CreateConstraint(btRigidBody& connected, btRigidBody& own,
                                                       const btTransform& inConnected,
                                                       const btTransform& inOwn) {
    // The connected body goes first, so Bullet measures our offset in the connected body's frame.
    // The caller receives the new constraint; nothing here keeps or deletes it.
    auto* c = new btGeneric6DofSpring2Constraint(connected, own, inConnected, inOwn, RO_XYZ);
    const float l = linearLimit_.limit;
    // Left unset here: Range writes both bounds for each motion, and the angular calls below
    // overwrite all three components again.
    btVector3 lower, upper;
    // One distance serves all three axes: a limit of 0.5 lets each limited axis run from -0.5 to
    // 0.5.
    Range(xMotion_, -l, l, lower[0], upper[0]);
    Range(yMotion_, -l, l, lower[1], upper[1]);
    Range(zMotion_, -l, l, lower[2], upper[2]);
    c->setLinearLowerLimit(lower);
    c->setLinearUpperLimit(upper);
    // Bullet wants radians, so limits of -20 and 70 degrees become about -0.35 and 1.22.
    Range(angularXMotion_, lowAngularXLimit_.limit * Mathf::Deg2Rad,
          highAngularXLimit_.limit * Mathf::Deg2Rad, lower[0], upper[0]);
    // With RO_XYZ y is the middle angle, which can only span -90 to 90 degrees; hence the tighter
    // bound on its limit.
    Range(angularYMotion_, -angularYLimit_.limit * Mathf::Deg2Rad, angularYLimit_.limit * Mathf::Deg2Rad,
          lower[1], upper[1]);
    Range(angularZMotion_, -angularZLimit_.limit * Mathf::Deg2Rad, angularZLimit_.limit * Mathf::Deg2Rad,
          lower[2], upper[2]);
    c->setAngularLowerLimit(lower);
    c->setAngularUpperLimit(upper);
    return c;
}

}  // namespace engine
