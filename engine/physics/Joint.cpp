/*
 * Stores joint settings and leaves registering, rebuilding and removal to the current
 * PhysicsWorld, with which it shares a JointState. Enabling adds the joint, disabling removes it,
 * and the setters here ask for a rebuild instead of altering a live constraint. Constraint() is
 * null while nothing is built, so callers must check it.
 */
#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

Joint::Joint() : state_(std::make_unique<JointState>(*this)) {}

// A joint destroyed while still registered has to leave the world, which would otherwise refer to
// a dead object.
Joint::~Joint() {
    if (state_->registered)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveJoint(*this);
}

Rigidbody* Joint::ConnectedBody() const {
    return connectedBody_.Get();
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    Rebuild(true);
}

void Joint::SetAnchor(const Vector3& anchor) {
    anchor_ = anchor;
    Rebuild(true);
}

void Joint::SetAxis(const Vector3& axis) {
    axis_ = axis;
    Rebuild(true);
}

void Joint::SetAutoConfigureConnectedAnchor(bool automatic) {
    autoConfigureConnectedAnchor_ = automatic;
    Rebuild(true);
}

Vector3 Joint::ConnectedAnchor() const {
    const JointState& j = *state_;
    if (!autoConfigureConnectedAnchor_ || !j.framesValid) return connectedAnchor_;
    Rigidbody* connected = connectedBody_.Get();
    // Without a connected body the frame is already in world space.
    if (!connected) return FromBt(j.frameConnected.getOrigin());
    const Transform& t = *connected->GetTransform();
    return t.InverseTransformPoint(FromBt(PoseOf(t) * j.frameConnected.getOrigin()));
}

void Joint::SetConnectedAnchor(const Vector3& anchor) {
    connectedAnchor_ = anchor;
    Rebuild(true);
}

void Joint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    // The frames do not depend on this flag, so they are kept: a hinge at 30 degrees still reads
    // 30, where SetAxis would restart it at 0.
    Rebuild(false);
}

Vector3 Joint::CurrentForce() const {
    // Body B is this object's own body, because CreateConstraint passes it second.
    return state_->constraint ? FromBt(state_->feedback.m_appliedForceBodyB) : Vector3::Zero();
}

Vector3 Joint::CurrentTorque() const {
    return FromBt(PhysicsWorld::AnchorTorque(*state_));
}

void Joint::Awake() {
    if (!GetComponent<Rigidbody>()) GetGameObject()->AddComponent<Rigidbody>();
}

void Joint::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddJoint(*this);
}

void Joint::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveJoint(*this);
}

Vector3 Joint::SecondaryAxis() const {
    return Vector3::Up();
}

void Joint::Rebuild(bool resetFrames) {
    // Without a world there is no rebuild to ask for, but outdated frames must still be marked.
    if (PhysicsWorld* w = PhysicsWorld::Current())
        w->JointChanged(*this, resetFrames);
    else if (resetFrames)
        state_->framesValid = false;
}

btTypedConstraint* Joint::Constraint() const {
    return state_->constraint.get();
}

btTypedConstraint* FixedJoint::CreateConstraint(btRigidBody& connected, btRigidBody& own,
                                                const btTransform& inConnected, const btTransform& inOwn) {
    return new btFixedConstraint(connected, own, inConnected, inOwn);
}

}  // namespace engine
