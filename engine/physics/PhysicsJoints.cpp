// Joints in the world: built when both bodies are simulated, released before either leaves.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

namespace {

// Joint frame rotation in an object's space: x along the axis, y along the secondary axis made
// perpendicular to it (any perpendicular when they are parallel).
Quaternion FrameRotation(Vector3 axis, Vector3 secondary) {
    // A zero axis falls back to Right, so the normalising below has a length to divide by.
    if (axis.SqrMagnitude() < 1e-12f) axis = Vector3::Right();
    axis.Normalize();
    secondary = secondary - axis * Vector3::Dot(secondary, axis);
    // With axis and secondary both Up the remainder is zero; |axis.y| is 1, so Forward is taken,
    // since Up would be parallel again.
    if (secondary.SqrMagnitude() < 1e-8f) {
        secondary = std::fabs(axis.y) < 0.9f ? Vector3::Up() : Vector3::Forward();
        secondary = secondary - axis * Vector3::Dot(secondary, axis);
    }
    secondary.Normalize();
    const Vector3 third = Vector3::Cross(axis, secondary);
    // The columns are axis, secondary and third, so the rotation carries x onto the axis and y
    // onto the secondary.
    btMatrix3x3 m(axis.x, secondary.x, third.x, axis.y, secondary.y, third.y, axis.z, secondary.z, third.z);
    btQuaternion q;
    m.getRotation(q);
    return FromBt(q);
}

bool InSimulation(const Rigidbody* rb) {
    return rb && rb->IsAlive();
}

}  // namespace

// Only queues the joint; its Bullet constraint is made later, in BuildJoint. The registered flag
// keeps a second call from listing it twice.
void PhysicsWorld::AddJoint(Joint& joint) {
    JointState& j = *joint.state_;
    if (j.registered) return;
    j.registered = true;
    joints_.push_back(&j);
    dirtyJoints_.push_back(&j);
    dirty_ = true;
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
    JointState& j = *joint.state_;
    if (!j.registered) return;
    ReleaseJoint(j);
    j.registered = false;
    std::erase(joints_, &j);
    std::erase(dirtyJoints_, &j);
}

void PhysicsWorld::JointChanged(Joint& joint, bool resetFrames) {
    JointState& j = *joint.state_;
    // Cleared even for an unregistered joint, so its next build measures fresh frames. Without
    // resetFrames a rebuilt joint keeps its old rest pose, wherever the bodies are now.
    if (resetFrames) j.framesValid = false;
    if (!j.registered) return;
    ReleaseJoint(j);
    dirtyJoints_.push_back(&j);
    dirty_ = true;
}

void PhysicsWorld::BuildJoint(JointState& j) {
    Joint& joint = *j.owner;
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    if (!InSimulation(own) || !own->state_->inWorld) return;
    Rigidbody* connected = joint.connectedBody_.Get();
    // A connected body that was destroyed leaves the joint holding nothing rather than the world.
    if (joint.connectedBody_.WasSet() && !connected) return;
    if (connected == own) return;
    if (connected && (!InSimulation(connected) || !connected->state_->inWorld)) return;
    // Stored frames belong to one pair of bodies; the ids tell whether either was swapped since
    // they were measured.
    if (j.framesValid &&
        (j.ownId != own->Id() || (connected ? connected->Id() : ObjectId{}) != j.connectedId))
        j.framesValid = false;

    const Transform& ot = *own->GetTransform();
    if (!j.framesValid) {
        // Both sides store this one world frame, so the joint starts with no error. Unrotated and
        // unscaled, with own at x = 2, anchor x = 1 and connected at x = 5, the frame sits at x =
        // 3: 1 in own's space, -2 in connected's.
        const btTransform frameWorld =
            MakePose(ot.TransformPoint(joint.anchor_),
                     ot.Rotation() * FrameRotation(joint.axis_, joint.SecondaryAxis()));
        j.frameOwn = PoseOf(ot).inverse() * frameWorld;
        if (connected) {
            const Transform& ct = *connected->GetTransform();
            j.frameConnected = PoseOf(ct).inverse() * frameWorld;
            if (!joint.autoConfigureConnectedAnchor_)
                j.frameConnected.setOrigin(PoseOf(ct).inverse() *
                                           ToBt(ct.TransformPoint(joint.connectedAnchor_)));
        } else {
            // With no connected body the second frame stays in world space, and connectedAnchor_
            // is read as a world point.
            j.frameConnected = frameWorld;
            if (!joint.autoConfigureConnectedAnchor_)
                j.frameConnected.setOrigin(ToBt(joint.connectedAnchor_));
        }
        j.ownId = own->Id();
        j.connectedId = connected ? connected->Id() : ObjectId{};
        j.framesValid = true;
    }
    btRigidBody& a = connected ? *connected->state_->body : btTypedConstraint::getFixedBody();
    // Bullet measures constraint frames from the centre of mass, while the stored frames are
    // relative to the object, so com is taken out of each.
    const btTransform inConnected =
        connected ? connected->state_->com.inverse() * j.frameConnected : j.frameConnected;
    const btTransform inOwn = own->state_->com.inverse() * j.frameOwn;
    // The joint's own body goes second, as Bullet's body B; AnchorTorque and CheckJointBreaks read
    // the B side of the feedback for that reason.
    btTypedConstraint* c = joint.CreateConstraint(a, *own->state_->body, inConnected, inOwn);
    if (!c) return;
    j.constraint.reset(c);
    c->setJointFeedback(&j.feedback);
    c->enableFeedback(true);
    world_.addConstraint(c, !joint.enableCollision_);
    j.own = own;
    j.connected = connected;
    own->state_->joints.push_back(&j);
    if (connected) connected->state_->joints.push_back(&j);
    own->state_->body->activate(true);
}

// Does nothing for an unbuilt joint. The world and both bodies hold raw pointers, so those go
// before the constraint is destroyed, and both body states must still exist here.
void PhysicsWorld::ReleaseJoint(JointState& j) {
    if (!j.constraint) return;
    world_.removeConstraint(j.constraint.get());
    if (j.own) std::erase(j.own->state_->joints, &j);
    if (j.connected) std::erase(j.connected->state_->joints, &j);
    j.constraint.reset();
    j.own = j.connected = nullptr;
}

void PhysicsWorld::ReleaseJointsOf(BodyState& b) {
    // Iterates a copy, because ReleaseJoint erases from b.joints.
    for (JointState* j : std::vector<JointState*>(b.joints)) {
        ReleaseJoint(*j);
        // A surviving joint is queued to be built again; a broken one stays registered but is not
        // revived.
        if (j->registered && !j->broken) {
            dirtyJoints_.push_back(j);
            dirty_ = true;
        }
    }
}

btVector3 PhysicsWorld::AnchorTorque(const JointState& j) {
    // Bullet reports the torque about the body's centre; a joint is judged by its torque about the
    // anchor, so take out the moment of the joint's force.
    if (!j.constraint || !j.own) return btVector3(0, 0, 0);
    const btRigidBody& body = *j.own->state_->body;
    const btVector3 anchor =
        body.getWorldTransform() * (j.own->state_->com.inverse() * j.frameOwn).getOrigin();
    const btVector3 arm = anchor - body.getCenterOfMassPosition();
    // A force of 10 along y with an arm of 2 along x has a moment of 20 about z; if Bullet reports
    // exactly that, the anchor torque is zero.
    return j.feedback.m_appliedTorqueBodyB - arm.cross(j.feedback.m_appliedForceBodyB);
}

void PhysicsWorld::CheckJointBreaks() {
    for (JointState* j : joints_) {
        if (!j->constraint) continue;
        const Joint& joint = *j->owner;
        const float force = j->feedback.m_appliedForceBodyB.length();
        const float torque = AnchorTorque(*j).length();
        // Reaching a limit exactly does not break the joint; exceeding either one does. The record
        // carries the force even when torque was the cause.
        if (force <= joint.breakForce_ && torque <= joint.breakTorque_) continue;
        breaks_.push_back(JointBreak{joint.Id(), force});
        j->broken = true;
        // Leaves joints_ alone, so the loop stays valid.
        ReleaseJoint(*j);
    }
}

}  // namespace engine
