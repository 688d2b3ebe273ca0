/*
 * Stands between the game-facing body and its Bullet counterpart, which both share through
 * BodyState. Velocities, gravity and pushes go straight to the Bullet body, while changes to mass,
 * centre, inertia or constraints are stored first and then announced to the current PhysicsWorld,
 * if there is one. Values the world derives from them, such as centre of mass and inertia, are
 * read back after a flush so that pending changes count. The Bullet body sits at the centre of
 * mass rather than at the object's origin, so poses are converted through com.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

namespace {
// Bullet takes a mass of 0 to mean an immovable body, so SetMass raises zero and negative input to
// this small positive value.
constexpr float kMinMass = 1e-7f;

// Callers store the new value before calling this, since the world is handed only the body and has
// to read the value from it. Without a current world the stored value simply stays.
void Changed(Rigidbody& rb) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->BodyChanged(rb);
}
}  // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>(*this)) {}

// The destructor's body runs before the members are destroyed, so state_ is still whole while the
// world removes the body. The world can already be gone at shutdown, hence the second test.
Rigidbody::~Rigidbody() {
    if (state_->registered)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
    mass = std::max(mass, kMinMass);
    if (mass_ == mass) return;
    mass_ = mass;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->MassChanged(*this);
}

float Rigidbody::Drag() const {
    return state_->drag;
}

// Writes the state only, with no notice to the world, because each step reads the drag from there.
// Negative input becomes 0, which keeps the divisor 1 + dt * drag at 1 or more.
void Rigidbody::SetDrag(float drag) {
    state_->drag = drag < 0 ? 0 : drag;
}

float Rigidbody::AngularDrag() const {
    return state_->angularDrag;
}

void Rigidbody::SetAngularDrag(float drag) {
    state_->angularDrag = drag < 0 ? 0 : drag;
}

float Rigidbody::MaxAngularVelocity() const {
    return state_->maxAngularVelocity;
}

void Rigidbody::SetMaxAngularVelocity(float max) {
    state_->maxAngularVelocity = max < 0 ? 0 : max;
}

// A kinematic body gets a zero vector even when use is true; useGravity_ still remembers the wish.
// Switching gravity on wakes the body, since a sleeping one would otherwise hang where it is.
// Switching it off wakes nothing.
void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    state_->body->setGravity(use && !state_->kinematic ? ToBt(Physics::Gravity()) : btVector3(0, 0, 0));
    if (use) state_->body->activate(true);
}

bool Rigidbody::IsKinematic() const {
    return state_->kinematic;
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (state_->kinematic == kinematic) return;
    state_->kinematic = kinematic;
    Changed(*this);
}

void Rigidbody::SetDetectCollisions(bool detect) {
    if (detectCollisions_ == detect) return;
    detectCollisions_ = detect;
    Changed(*this);
}

RigidbodyConstraints Rigidbody::Constraints() const {
    return state_->constraints;
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    if (state_->constraints == constraints) return;
    state_->constraints = constraints;
    Changed(*this);
}

// Changes only the rotation bits, so frozen position axes stay frozen. Going through
// SetConstraints means that a call which changes nothing causes no notice.
void Rigidbody::SetFreezeRotation(bool freeze) {
    SetConstraints(freeze ? Constraints() | RigidbodyConstraints::FreezeRotation
                          : Constraints() & ~RigidbodyConstraints::FreezeRotation);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    if (collisionDetection_ == mode) return;
    collisionDetection_ = mode;
    Changed(*this);
}

Vector3 Rigidbody::Velocity() const {
    return FromBt(state_->body->getLinearVelocity());
}

// A non-zero velocity has to wake the body, because Bullet does not move a sleeping one. Setting
// zero leaves the sleep state alone, so stopping a resting body every frame does not keep it
// awake.
void Rigidbody::SetVelocity(const Vector3& velocity) {
    state_->body->setLinearVelocity(ToBt(velocity));
    if (velocity.SqrMagnitude() > 0) state_->body->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    return FromBt(state_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    state_->body->setAngularVelocity(ToBt(velocity));
    if (velocity.SqrMagnitude() > 0) state_->body->activate(true);
}

// Although const, this can make the world process its pending changes: com is a derived value and
// may lag behind the colliders or a centre that was just set. An unregistered body returns the com
// it last had.
Vector3 Rigidbody::CenterOfMass() const {
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && state_->registered) w->Flush();
    return FromBt(state_->com.getOrigin());
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    state_->centerSet = true;
    state_->center = local;
    Changed(*this);
}

void Rigidbody::ResetCenterOfMass() {
    state_->centerSet = false;
    Changed(*this);
}

// Starts from the transform, not from the Bullet body, and applies rotation and position without
// scale. A centre of (0, 1, 0) lies 1 unit above an unrotated object even when the object is
// scaled by 2.
Vector3 Rigidbody::WorldCenterOfMass() const {
    const Transform& t = *GetTransform();
    return t.Position() + t.Rotation() * CenterOfMass();
}

// The flush brings autoInertia up to date before it is chosen. An explicit tensor wins until
// ResetInertiaTensor() clears the flag, and it is tracked apart from the explicit rotation, so one
// can be set while the other stays automatic.
Vector3 Rigidbody::InertiaTensor() const {
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && state_->registered) w->Flush();
    return state_->inertiaSet ? state_->inertia : state_->autoInertia;
}

void Rigidbody::SetInertiaTensor(const Vector3& tensor) {
    state_->inertiaSet = true;
    state_->inertia = tensor;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->MassChanged(*this);
}

Quaternion Rigidbody::InertiaTensorRotation() const {
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && state_->registered) w->Flush();
    return state_->inertiaRotationSet ? state_->inertiaRotation : state_->autoInertiaRotation;
}

// Normalised because a quaternion of another length would not describe a pure rotation.
void Rigidbody::SetInertiaTensorRotation(const Quaternion& rotation) {
    state_->inertiaRotationSet = true;
    state_->inertiaRotation = rotation.Normalized();
    Changed(*this);
}

void Rigidbody::ResetInertiaTensor() {
    state_->inertiaSet = false;
    state_->inertiaRotationSet = false;
    Changed(*this);
}

// Bullet's pose is the object's pose times com, so multiplying by the inverse of com gives the
// object's pose back. With no rotation, com at (0, 1, 0) and the Bullet body at (0, 5, 0), the
// result is (0, 4, 0). Outside the world the transform is the source.
Vector3 Rigidbody::Position() const {
    if (!state_->inWorld) return GetTransform()->Position();
    return FromBt((state_->body->getWorldTransform() * state_->com.inverse()).getOrigin());
}

// The transform must be written first: TeleportNow receives only the body, not the new position.
void Rigidbody::SetPosition(const Vector3& position) {
    GetTransform()->SetPosition(position);
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->TeleportNow(*this);
}

Quaternion Rigidbody::Rotation() const {
    if (!state_->inWorld) return GetTransform()->Rotation();
    return FromBt((state_->body->getWorldTransform() * state_->com.inverse()).getRotation());
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
    GetTransform()->SetRotation(rotation);
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->TeleportNow(*this);
}

// The first move request seeds the whole target with the current pose, so the part not asked for
// stays as it is. While moveTarget is set, a further call replaces only its own part: MoveRotation
// followed by MovePosition keeps both.
void Rigidbody::MovePosition(const Vector3& position) {
    BodyState& s = *state_;
    if (!s.moveTarget) s.target = PoseOf(*GetTransform());
    s.target.setOrigin(ToBt(position));
    s.moveTarget = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    BodyState& s = *state_;
    if (!s.moveTarget) s.target = PoseOf(*GetTransform());
    s.target.setRotation(ToBt(rotation.Normalized()));
    s.moveTarget = true;
}

namespace {
// Continuous modes act during the next step; a body outside the world has none.
bool Applies(const Rigidbody& rb, const BodyState& state, ForceMode mode) {
    // Tested before the flush, so a push on a kinematic body is dropped without causing a rebuild.
    if (rb.IsKinematic()) return false;
    // A body added or changed this frame is rebuilt at the next step; build it now, so that a push
    // given right after adding the body acts on its real mass.
    if (state.registered && state.dirty)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->Flush();
    // On a disabled body Force and Acceleration therefore do nothing, while Impulse and
    // VelocityChange alter the velocity it will come back with.
    return state.registered || mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
}
}  // namespace

// Applies has to run before the Bullet body is used, as it may flush a pending rebuild.
// Acceleration is turned into a force by the mass: with mass 2, a request of 3 becomes a force of
// 6, which yields 3 again.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Applies(*this, *state_, mode)) return;
    btRigidBody& b = *state_->body;
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            b.applyCentralForce(ToBt(force * mass_));
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            // Setting the velocity directly bypasses the linear factor that Bullet applies to
            // forces and impulses, so it is multiplied in here to keep frozen axes still.
            b.setLinearVelocity(b.getLinearVelocity() + ToBt(force) * b.getLinearFactor());
            break;
    }
    b.activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(GetTransform()->Rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Applies(*this, *state_, mode)) return;
    btRigidBody& b = *state_->body;
    // The columns are the body's principal axes in world space. For a rotation the transpose is
    // the inverse, so it takes a world vector into that frame, where each component is scaled by
    // its own moment: 3 rad/s² about an axis with moment 2 needs a torque of 6.
    const btMatrix3x3 basis = b.getWorldTransform().getBasis();
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            // Torque = I * alpha in the body's principal frame; frozen axes have no moment.
            b.applyTorque(basis * (b.getLocalInertia() * (basis.transpose() * ToBt(torque))));
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange: {
            // Frozen axes are the object's own, whether or not the body has been rebuilt for them yet.
            const Quaternion q = GetTransform()->Rotation();
            Vector3 local = Quaternion::Inverse(q) * torque;
            if (HasAny(Constraints(), RigidbodyConstraints::FreezeRotationX)) local.x = 0;
            if (HasAny(Constraints(), RigidbodyConstraints::FreezeRotationY)) local.y = 0;
            if (HasAny(Constraints(), RigidbodyConstraints::FreezeRotationZ)) local.z = 0;
            // The masked change is turned back to world axes. The direct write involves no
            // inertia, and Bullet does not filter it by frozen axes, which is why the components
            // were cleared by hand.
            b.setAngularVelocity(b.getAngularVelocity() + ToBt(q * local));
            break;
        }
    }
    b.activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(GetTransform()->Rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!Applies(*this, *state_, mode)) return;
    btRigidBody& b = *state_->body;
    // Bullet expects the lever arm from the centre of mass in world axes, not a world position.
    const btVector3 rel = ToBt(position) - b.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b.applyForce(ToBt(force), rel);
            break;
        case ForceMode::Acceleration:
            b.applyForce(ToBt(force * mass_), rel);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(ToBt(force), rel);
            break;
        // Sent as an impulse of mass times the change, so the centre of mass gains the requested
        // velocity while the spin still follows from the lever arm and the inertia.
        case ForceMode::VelocityChange:
            b.applyImpulse(ToBt(force * mass_), rel);
            break;
    }
    b.activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const Vector3 at = ClosestPointOnBounds(position);
    const float distance = Vector3::Distance(at, position);
    if (radius > 0 && distance > radius) return;
    // With radius 10, a distance of 2.5 leaves 0.75 of the force. A radius of 0 or less means full
    // force at any distance and also avoids the division.
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    Vector3 dir = at - (position - Vector3::Up() * upwardsModifier);
    // When the explosion centre coincides with the point on the bounds and there is no upwards
    // modifier, no direction is left to normalise, so the push goes straight up.
    if (dir.SqrMagnitude() < 1e-12f) dir = Vector3::Up();
    AddForceAtPosition(dir.Normalized() * (force * falloff), at, mode);
}

// Adds the spin's share, angular velocity crossed with the lever arm from the centre of mass, to
// the linear velocity.
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    const btRigidBody& b = *state_->body;
    return FromBt(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getCenterOfMassPosition()));
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const {
    return GetPointVelocity(GetTransform()->TransformPoint(localPoint));
}

Vector3 Rigidbody::ClosestPointOnBounds(const Vector3& position) const {
    bool any = false;
    Bounds all;
    for (Collider* c : GetComponentsInChildren<Collider>()) {
        // A collider below a child object may belong to that child's own body and must not enlarge
        // these bounds.
        if (c->Shape().kind == ColliderShape::Kind::None || c->AttachedRigidbody() != this) continue;
        const Bounds b = c->GetBounds();
        // The first bounds replace the default value instead of being merged with it; otherwise
        // the default box would count as part of the body.
        if (!any)
            all = b;
        else
            all.Encapsulate(b);
        any = true;
    }
    // Without any collider the centre of mass stands in, so an explosion pushes such a body
    // through its centre and adds no spin.
    return any ? all.ClosestPoint(position) : WorldCenterOfMass();
}

void Rigidbody::Sleep() {
    if (!state_->kinematic) state_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (!state_->kinematic) state_->body->activate(true);
}

// Kinematic bodies never report sleep, in line with Sleep() and WakeUp(), which ignore them.
bool Rigidbody::IsSleeping() const {
    return !state_->kinematic && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveBody(*this);
}

// Passes the object rather than this body, because a new parent can also change which body the
// colliders on it belong to.
void Rigidbody::OnTransformParentChanged() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->HierarchyChanged(*GetGameObject());
}

}  // namespace engine
