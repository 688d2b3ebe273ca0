#include "engine/physics/CharacterJoint.h"
#include "engine/core/Mathf.h"

#include <algorithm>

#include "engine/physics/internal/BulletMath.h"

namespace engine {

namespace {
// The cone solver needs some room on every axis.
constexpr float kMinSpan = 1e-3f;
}  // namespace

void CharacterJoint::SetSwingAxis(const Vector3& axis) {
    swingAxis_ = axis;
    Rebuild(true);
}

void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& limit) {
    lowTwistLimit_ = limit;
    Rebuild(false);
}

void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& limit) {
    highTwistLimit_ = limit;
    Rebuild(false);
}

void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit) {
    swing1Limit_ = limit;
    Rebuild(false);
}

void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit) {
    swing2Limit_ = limit;
    Rebuild(false);
}

btTypedConstraint* CharacterJoint::CreateConstraint(btRigidBody& connected, btRigidBody& own,
                                                    const btTransform& inConnected,
                                                    const btTransform& inOwn) {
    // The cone's twist range is symmetric: turn the connected frame to the middle of ours.
    const float low = std::min(lowTwistLimit_.limit, highTwistLimit_.limit) * Mathf::Deg2Rad;
    const float high = std::max(lowTwistLimit_.limit, highTwistLimit_.limit) * Mathf::Deg2Rad;
    btTransform connectedFrame = inConnected;
    connectedFrame.setBasis(inConnected.getBasis() *
                            btMatrix3x3(btQuaternion(btVector3(1, 0, 0), (low + high) * 0.5f)));
    auto* c = new btConeTwistConstraint(connected, own, connectedFrame, inOwn);
    // Bullet's first swing span is about the frame's z, the second about its y (our swing axis).
    c->setLimit(std::max(swing2Limit_.limit * Mathf::Deg2Rad, kMinSpan),
                std::max(swing1Limit_.limit * Mathf::Deg2Rad, kMinSpan),
                std::max((high - low) * 0.5f, kMinSpan));
    return c;
}

}  // namespace engine
