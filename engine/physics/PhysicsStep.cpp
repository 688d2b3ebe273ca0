// One fixed step: game-side changes in, one Bullet step, poses out.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/ShapeBuilder.h"
#include "engine/physics/internal/WheelSimulation.h"

namespace engine {

namespace {

// A mesh edited in place and touched (PhysicsMesh::Touch) wants its shape built again. The mesh is
// read through the collider, since the one it was built from may have gone meanwhile.
bool MeshEdited(const ColliderState& c) {
    if (c.desc.kind != ColliderShape::Kind::ConvexMesh && c.desc.kind != ColliderShape::Kind::TriangleMesh)
        return false;
    const PhysicsMesh* mesh = c.owner->Shape().mesh;
    return mesh && mesh == c.desc.mesh && mesh->Version() != c.meshVersion;
}

}  // namespace

void PhysicsWorld::Step(float dt) {
    ++stepIndex_;
    stepDt_ = dt;
    Flush();
    BookGainedReceivers();  // the manifolds still hold the last step's contacts
    // No object changed layer since the last step's checks: nothing to compare.
    const uint64_t layerChanges = GameObject::LayerChanges();
    layersUnchanged_ = layerChanges == layerChangesSeen_;
    for (BodyState* b : std::vector<BodyState*>(bodies_)) SyncBody(*b, false);
    for (ColliderState* c : std::vector<ColliderState*>(standalone_)) SyncStandalone(*c);
    layersUnchanged_ = false;
    layerChangesSeen_ = layerChanges;
    Flush();
    PreStep(dt);
    for (BodyState* b : bodies_)
        if (b->inWorld && !b->wheels.empty() && !b->owner->IsKinematic())
            for (WheelCollider* w : b->wheels) WheelSimulation::Step(*w, *b, *this, dt);
    for (JointState* j : joints_)
        if (j->constraint) j->owner->BeforeStep(dt);
    // Exactly one step of dt: the runtime owns the fixed-step clock.
    world_.stepSimulation(dt, 0, dt);
    PostStep();
    CheckJointBreaks();
    Gather();
}

bool PhysicsWorld::ChildrenMoved(BodyState& b) {
    if (b.childrenOwn) return false;
    for (Collider* c : b.children) {
        const Transform* t = c->state_->transform;
        if (t != b.transform && t->Version() != c->state_->version) return true;
    }
    return false;
}

bool PhysicsWorld::ChildrenChanged(BodyState& b) {
    // Colliders all on the body's object share its layer, and only mesh shapes can be edited.
    if (b.childrenOwn && !b.meshChildren) return !layersUnchanged_ && b.gameObject->Layer() != b.layer;
    for (Collider* c : b.children) {
        ColliderState& cs = *c->state_;
        const bool edited = MeshEdited(cs);
        if (edited || (!layersUnchanged_ && cs.gameObject->Layer() != cs.layer)) {
            cs.shapeDirty = cs.shapeDirty || edited;
            return true;
        }
    }
    return false;
}

void PhysicsWorld::SyncBody(BodyState& b, bool forQuery) {
    if (!b.inWorld) return;
    Rigidbody& rb = *b.owner;
    Transform& t = *b.transform;
    if (!forQuery && ChildrenChanged(b)) {
        RebuildBody(b);
        return;
    }
    const bool moved = t.Version() != b.version;
    if (moved || ChildrenMoved(b)) {
        // A collider that moved or rescaled within the body changes its shape; the body as a whole
        // moving is a teleport.
        const btTransform toObject = PoseOf(t).inverse();
        for (Collider* c : b.children) {
            ColliderState& cs = *c->state_;
            const bool rescaled = !(c->GetTransform()->LossyScale() == cs.builtScale);
            if (rescaled || !SamePose(cs.local, toObject * ShapeBuilder::WorldPose(*c, cs.desc))) {
                cs.shapeDirty = rescaled;
                RebuildBody(b);
                return;
            }
            cs.version = c->GetTransform()->Version();
        }
        if (moved) Teleport(b, PoseOf(t), false);
    }
    if (forQuery || !b.moveTarget) return;
    if (rb.IsKinematic()) {
        // Only the pose moves, so Bullet derives the velocity that carries it there within the step.
        b.body->setWorldTransform(b.target * b.com);
        world_.updateSingleAabb(b.body.get());
    } else {
        b.moveTarget = false;
        t.SetPositionAndRotation(FromBt(b.target.getOrigin()), FromBt(b.target.getRotation()));
        Teleport(b, b.target, false);
    }
}

void PhysicsWorld::Teleport(BodyState& b, const btTransform& objectPose, bool keepKinematicVelocity) {
    const btTransform pose = objectPose * b.com;
    b.body->setWorldTransform(pose);
    if (!keepKinematicVelocity) b.body->setInterpolationWorldTransform(pose);
    if (!b.owner->IsKinematic()) b.body->activate(true);
    world_.updateSingleAabb(b.body.get());
    b.version = b.transform->Version();
}

void PhysicsWorld::TeleportNow(Rigidbody& rb) {
    BodyState& b = *rb.state_;
    if (!b.registered) return;
    Flush();
    if (!b.inWorld) return;
    SyncBody(b, true);
    for (Collider* f : b.followers) SyncStandalone(*f->state_);
}

void PhysicsWorld::SyncStandalone(ColliderState& c) {
    if (!c.inWorld) return;
    Collider& col = *c.owner;
    Transform& t = *c.transform;
    if (!layersUnchanged_ && c.gameObject->Layer() != c.layer) {
        RebuildStandalone(c);
        return;
    }
    const bool edited = MeshEdited(c);
    if (!edited && !c.follower && t.Version() == c.version) return;
    if (edited) c.shapeDirty = true;
    if (!c.follower && FindBody(col) != c.attached) {
        // Reparented under a body (or away from one): place it again.
        Place(c);
        return;
    }
    if (edited || !(t.LossyScale() == c.builtScale)) {
        c.shapeDirty = true;
        Place(c);
        return;
    }
    const btTransform pose = ShapeBuilder::WorldPose(col, c.desc);
    c.object->setWorldTransform(pose);
    c.object->setInterpolationWorldTransform(pose);
    world_.updateSingleAabb(c.object.get());
    c.version = t.Version();
}

void PhysicsWorld::SyncAll() {
    Flush();
    for (BodyState* b : std::vector<BodyState*>(bodies_)) SyncBody(*b, true);
    for (ColliderState* c : std::vector<ColliderState*>(standalone_)) SyncStandalone(*c);
    Flush();
}

void PhysicsWorld::PrepareQuery() {
    Flush();
    for (BodyState* b : bodies_) {
        if (!b->inWorld) continue;
        if (b->transform->Version() == b->version) continue;
        SyncBody(*b, true);
        for (Collider* f : b->followers) SyncStandalone(*f->state_);
    }
    Flush();
}

void PhysicsWorld::PreStep(float dt) {
    for (BodyState* b : bodies_) {
        if (!b->inWorld) continue;
        btRigidBody& body = *b->body;
        b->activeBefore = body.isActive();
        if (b->kinematic) {
            // The interpolation pose is still where the body was before this step's move.
            const btVector3 from = (body.getInterpolationWorldTransform() * b->com.inverse()).getOrigin();
            b->preVelocity = b->moveTarget ? FromBt((b->target.getOrigin() - from) / dt) : Vector3::Zero();
            continue;
        }
        b->preVelocity = FromBt(body.getLinearVelocity());
        if (!b->activeBefore) continue;
        ApplyFreezes(*b);
        if (b->drag > 0) body.setLinearVelocity(body.getLinearVelocity() * (1.0f / (1.0f + dt * b->drag)));
        if (b->angularDrag > 0)
            body.setAngularVelocity(body.getAngularVelocity() * (1.0f / (1.0f + dt * b->angularDrag)));
    }
}

void PhysicsWorld::ApplyFreezes(BodyState& b) {
    const RigidbodyConstraints k = b.constraints;
    if (k == RigidbodyConstraints::None) return;
    btRigidBody& body = *b.body;
    if (HasAny(k, RigidbodyConstraints::FreezeRotation)) {
        // Zero moments stop the solver turning a frozen axis; this also drops spin set by code.
        const btMatrix3x3& basis = body.getWorldTransform().getBasis();
        btVector3 local = basis.transpose() * body.getAngularVelocity();
        if (HasAny(k, RigidbodyConstraints::FreezeRotationX)) local.setX(0);
        if (HasAny(k, RigidbodyConstraints::FreezeRotationY)) local.setY(0);
        if (HasAny(k, RigidbodyConstraints::FreezeRotationZ)) local.setZ(0);
        body.setAngularVelocity(basis * local);
    }
    if (HasAny(k, RigidbodyConstraints::FreezePosition))
        body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
}

void PhysicsWorld::PostStep() {
    for (BodyState* b : bodies_) {
        if (!b->inWorld) continue;
        btRigidBody& body = *b->body;
        if (b->kinematic) {
            if (b->moveTarget) {
                b->moveTarget = false;
                Transform& t = *b->transform;
                t.SetPositionAndRotation(FromBt(b->target.getOrigin()), FromBt(b->target.getRotation()));
                b->version = t.Version();
            }
            continue;
        }
        if (!b->activeBefore && !body.isActive()) continue;
        ApplyFreezes(*b);
        const float maxW = b->maxAngularVelocity;
        const btScalar w = body.getAngularVelocity().length();
        if (w > maxW) body.setAngularVelocity(body.getAngularVelocity() * (maxW / w));
        WriteBack(*b);
    }
}

void PhysicsWorld::WriteBack(BodyState& b) {
    Transform& t = *b.transform;
    const btTransform& world = b.body->getWorldTransform();
    const btTransform pose = b.comIdentity ? world : world * b.com.inverse();
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    // Our own write is not a teleport; the body's colliders moved with it.
    b.version = t.Version();
    if (b.childrenOwn) return;  // nobody reads their versions
    for (Collider* c : b.children) c->state_->version = c->state_->transform->Version();
}

}  // namespace engine
