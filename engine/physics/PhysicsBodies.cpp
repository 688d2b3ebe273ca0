// Bodies in the world: their compound shape, centre of mass, inertia and solver flags.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/ShapeBuilder.h"

namespace engine {

// Works out the centre of mass, principal frame and moments. It reads each child's local pose,
// shape and volume, so RebuildBody calls it after those are set and children without a shape are
// gone. Centre, rotation and moments set by the owner replace the computed ones independently.
void PhysicsWorld::ComputeMass(BodyState& b) {
    const Rigidbody& rb = *b.owner;
    const float mass = rb.Mass();
    b.autoCenter = Vector3::Zero();
    b.autoInertiaRotation = Quaternion::Identity();
    b.autoInertia = Vector3::One() * (mass / 6.0f);  // a unit cube when there is no shape
    if (!b.children.empty()) {
        float total = 0;
        for (Collider* c : b.children) total += c->state_->volume;
        std::vector<btScalar> masses;
        btCompoundShape tmp(false, static_cast<int>(b.children.size()));
        for (Collider* c : b.children) {
            const ColliderState& cs = *c->state_;
            // Mass is shared by volume: 10 over volumes 3 and 1 gives 7.5 and 2.5. If the volumes
            // add up to nothing, the shares are equal.
            masses.push_back(total > 0 ? mass * cs.volume / total
                                       : mass / static_cast<float>(b.children.size()));
            tmp.addChildShape(cs.local, cs.shape.get());
        }
        btTransform principal;
        btVector3 inertia;
        // The origin of principal is the centre of mass and its basis the principal axes, both in
        // the object's frame because cs.local is.
        tmp.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        b.autoCenter = FromBt(principal.getOrigin());
        b.autoInertiaRotation = FromBt(principal.getRotation());
        b.autoInertia = FromBt(inertia);
    }
    const RigidbodyConstraints k = rb.Constraints();
    const Vector3 center = b.centerSet ? b.center : b.autoCenter;
    Quaternion rotation = b.inertiaRotationSet ? b.inertiaRotation : b.autoInertiaRotation;
    Vector3 moments = b.inertiaSet ? b.inertia : b.autoInertia;
    if (HasAny(k, RigidbodyConstraints::FreezeRotation)) {
        // Freezing is about the body's own axes, so the frame is the object's and the moments are
        // the diagonal of the tensor in it; a zero moment means no rotation about that axis.
        btMatrix3x3 r(ToBt(rotation));
        // This is R * D * R^T, as scaled multiplies the columns of r by the moments. With a 90
        // degree turn about z, moments (1, 2, 3) become (2, 1, 3). Off-diagonal terms are dropped.
        btMatrix3x3 full = r.scaled(ToBt(moments)) * r.transpose();
        moments = Vector3{full[0][0], full[1][1], full[2][2]};
        rotation = Quaternion::Identity();
        if (HasAny(k, RigidbodyConstraints::FreezeRotationX)) moments.x = 0;
        if (HasAny(k, RigidbodyConstraints::FreezeRotationY)) moments.y = 0;
        if (HasAny(k, RigidbodyConstraints::FreezeRotationZ)) moments.z = 0;
    }
    b.com = MakePose(center, rotation);
    b.comIdentity = b.com.getOrigin() == btVector3(0, 0, 0) && b.com.getBasis() == btMatrix3x3::getIdentity();
    b.effectiveInertia = moments;
}

void PhysicsWorld::ApplyMassProps(BodyState& b) {
    const Rigidbody& rb = *b.owner;
    btRigidBody& body = *b.body;
    // Bullet treats zero mass as immovable, and a zero moment gives a zero inverse moment, which
    // is how frozen axes keep still. The world tensor has to be refreshed afterwards, as
    // setMassProps changes just the local inertia.
    if (rb.IsKinematic())
        body.setMassProps(0, btVector3(0, 0, 0));
    else
        body.setMassProps(rb.Mass(), ToBt(b.effectiveInertia));
    body.updateInertiaTensor();
}

void PhysicsWorld::MassChanged(Rigidbody& rb) {
    BodyState& b = *rb.state_;
    if (!b.registered || b.dirty || !b.inWorld) return;  // the coming rebuild applies it
    // The centre and frame depend on the colliders' volumes only, so the shape stays as it is.
    ComputeMass(b);
    ApplyMassProps(b);
    // Even split over the wheels: mass 1200 on 4 wheels is 300 each.
    const float sprung = b.wheels.empty() ? 0 : rb.Mass() / static_cast<float>(b.wheels.size());
    for (WheelCollider* w : b.wheels) w->sprungMass_ = sprung;
}

void PhysicsWorld::ApplyBodyFlags(BodyState& b) {
    const Rigidbody& rb = *b.owner;
    btRigidBody& body = *b.body;
    // Clears the flags decided here and keeps the other bits, so a body that stops being kinematic
    // loses the old flag.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (rb.IsKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    bool custom = false;
    // One child with a material is enough to turn the callback on for the whole body.
    for (const Collider* c : b.children) custom = custom || c->SharedMaterial();
    SetMaterialCallback(body, custom);
    // We apply gravity per body and keep the solver free of gyroscopic terms (bodies with frozen axes
    // have zero moments there).
    body.setFlags(BT_DISABLE_WORLD_GRAVITY);
    ApplyMassProps(b);
    body.setGravity(rb.UseGravity() && !rb.IsKinematic() ? ToBt(gravity_) : btVector3(0, 0, 0));
    body.setDamping(0, 0);
    const RigidbodyConstraints k = rb.Constraints();
    body.setLinearFactor(btVector3(HasAny(k, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                   HasAny(k, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                   HasAny(k, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
    body.setAngularFactor(1.0f);
    body.setSleepingThresholds(SleepSpeed(), SleepSpeed());
    // Bullet sweeps a sphere when the motion in a step exceeds the threshold: a bounding radius of
    // 1 gives threshold 0.5 and sphere radius 0.4. A zero threshold turns this off. The radius
    // comes from the collision shape, so RebuildBody sets that first.
    if (rb.GetCollisionDetectionMode() != CollisionDetectionMode::Discrete) {
        btVector3 center;
        btScalar radius = 0;
        body.getCollisionShape()->getBoundingSphere(center, radius);
        body.setCcdMotionThreshold(radius * 0.5f);
        body.setCcdSweptSphereRadius(radius * 0.4f);
    } else {
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }
    if (rb.IsKinematic()) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // DISABLE_DEACTIVATION resists ordinary state changes, so a body that was kinematic must
        // be forced out of it before activate can work.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
}

// Takes the body out of the world, rebuilds it and adds it again, so Bullet picks up the new
// shape, flags and filters. The order matters: child shapes and poses first, then mass, then the
// compound around the new centre, then flags and pose.
void PhysicsWorld::RebuildBody(BodyState& b) {
    Rigidbody& rb = *b.owner;
    Transform& t = *rb.GetTransform();
    b.dirty = false;
    ReleaseJointsOf(b);
    if (b.inWorld) world_.removeRigidBody(b.body.get());
    b.inWorld = false;
    const btTransform objectPose = PoseOf(t);
    const btTransform toObject = objectPose.inverse();
    uint32_t layers = 0, collides = 0;
    for (Collider* c : b.children) {
        ColliderState& cs = *c->state_;
        if (cs.shapeDirty || !cs.shape) BuildShape(cs);
        cs.local = toObject * ShapeBuilder::WorldPose(*c, cs.desc);
        cs.version = c->GetTransform()->Version();
        cs.layer = c->GetGameObject()->Layer();
        layers |= LayerBit(cs.layer);
        collides |= Layers::CollisionMask(cs.layer);
    }
    // Done after the loop so the list is not changed while it is walked. ComputeMass below uses
    // the remaining shapes without a null check.
    std::erase_if(b.children, [](Collider* c) { return !c->state_->shape; });
    b.childrenOwn = true;
    b.meshChildren = false;
    for (Collider* c : b.children) {
        const ColliderState& cs = *c->state_;
        b.childrenOwn = b.childrenOwn && cs.transform == b.transform;
        b.meshChildren = b.meshChildren || cs.desc.kind == ColliderShape::Kind::ConvexMesh ||
                         cs.desc.kind == ColliderShape::Kind::TriangleMesh;
    }
    b.layer = b.gameObject->Layer();
    ComputeMass(b);
    const btTransform toCom = b.com.inverse();
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCompoundShape> old = std::move(b.compound);
    // Bullet puts a body's origin at its centre of mass, so children are placed relative to it. A
    // lone child already sitting there is used directly; anything else, an empty list included,
    // gets a compound, with a bounding tree from 9 children up.
    if (b.children.size() == 1 &&
        SamePose(toCom * b.children[0]->state_->local, btTransform::getIdentity())) {
        shape = b.children[0]->state_->shape.get();
    } else {
        b.compound =
            std::make_unique<btCompoundShape>(b.children.size() > 8, static_cast<int>(b.children.size()));
        for (Collider* c : b.children)
            b.compound->addChildShape(toCom * c->state_->local, c->state_->shape.get());
        shape = b.compound.get();
    }
    b.body->setCollisionShape(shape);
    // The old compound is held until the body has its new shape, so the body's shape pointer stays
    // valid up to setCollisionShape.
    if (old) retiredCompounds_.push_back(std::move(old));
    ApplyBodyFlags(b);
    b.body->setCenterOfMassTransform(objectPose * b.com);
    ObjectHandle& h = b.handle;
    h.sole = b.children.size() == 1 ? b.children[0] : nullptr;
    h.soleId = h.sole ? h.sole->Id() : ObjectId{};
    h.generation = b.generation;
    h.trigger = false;
    h.dynamic = !rb.IsKinematic();
    h.detect = rb.DetectCollisions();
    h.layers = layers;
    h.collidesWith = collides;
    world_.addRigidBody(b.body.get(), ToFilter(layers), ToFilter(collides));
    b.inWorld = true;
    b.version = t.Version();
    b.depth = Depth(&t);
    for (Collider* f : b.followers) RebuildStandalone(*f->state_);
    const float sprung = b.wheels.empty() ? 0 : rb.Mass() / static_cast<float>(b.wheels.size());
    for (WheelCollider* w : b.wheels) w->sprungMass_ = sprung;
    // ReleaseJointsOf ran above, so joints left without a constraint are queued to be made again.
    for (JointState* j : joints_)
        if (!j->constraint) {
            dirtyJoints_.push_back(j);
            dirty_ = true;
        }
}

}  // namespace engine
