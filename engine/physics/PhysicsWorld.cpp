// The world's bookkeeping: registration of bodies, colliders and joints, and the rebuilds they
// cause. Every change is recorded first and applied by Flush() at the start of a step or query, so
// that enabling many colliders on one body rebuilds it once.
#include "engine/physics/internal/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/internal/ShapeBuilder.h"

namespace engine {

namespace {

// Keeps a Bullet world in step with the engine's components. Add, Remove and Changed calls edit
// the lists and queue the states they touch; Flush then places colliders, rebuilds bodies, builds
// joints and sorts bodies by depth, in that order. Placing a collider makes it a child of its
// body's compound, a follower with an object of its own, a wheel, or a static object. Bullet calls
// the filters and the material callback as plain functions without a context, so they reach the
// world through this pointer, which the constructor sets and the destructor clears.
PhysicsWorld* g_world = nullptr;

// Asked by the broadphase when two boxes begin to overlap. A pair refused here is never made, so a
// later change of the rules needs the objects added again, which is what RefilterAll is for.
class PairFilter final : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ObjectHandle* h0 = PhysicsWorld::HandleOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const ObjectHandle* h1 = PhysicsWorld::HandleOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        // An object without a handle falls back on Bullet's two-way test: each side's group must
        // be in the other's mask. Group 1 with mask 2 meets group 2 with mask 1, but not group 2
        // with mask 2.
        if (!h0 || !h1)
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
        return PhysicsWorld::PairAllowed(*h0, *h1);
    }
};

// Layer and ignore rules for the children of compound bodies, which the broadphase sees as one.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    // The shape's user pointer is read as a ColliderState without any check, so shapes in this
    // world must carry that or null.
    const auto* c0 = static_cast<const ColliderState*>(s0->getUserPointer());
    const auto* c1 = static_cast<const ColliderState*>(s1->getUserPointer());
    if (!c0 || !c1) return true;
    // This is the layer cached by Place or RebuildStandalone, not the object's current one; a
    // change of layer counts here only after the collider is placed again.
    if (!Layers::Collide(c0->layer, c1->layer)) return false;
    return !(g_world && g_world->AnyIgnored() && g_world->IsIgnored(*c0->owner, *c1->owner));
}

// Looks at the shape first, because inside a compound the wrapper's shape is the child that was
// hit while the object is the whole body. The handle's collider is the second choice. Null means
// no material, and the caller puts in the default.
const PhysicMaterial* MaterialOf(const btCollisionObjectWrapper* w) {
    if (const auto* cs = static_cast<const ColliderState*>(w->getCollisionShape()->getUserPointer()))
        return cs->owner->SharedMaterial();
    if (const ObjectHandle* h = PhysicsWorld::HandleOf(w->getCollisionObject()))
        if (h->collider) return h->collider->SharedMaterial();
    return nullptr;
}

// Bullet runs this for a new contact point when at least one of the two objects has the custom
// material flag. The other side may well have no material, hence the default for either.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    static const PhysicMaterial kDefault;
    const PhysicMaterial* m0 = MaterialOf(w0);
    const PhysicMaterial* m1 = MaterialOf(w1);
    if (!m0) m0 = &kDefault;
    if (!m1) m1 = &kDefault;
    // Each side's combine mode is passed with its value, since the two materials may ask for
    // different ones and Combine has to settle on one.
    cp.m_combinedFriction = PhysicMaterial::Combine(m0->dynamicFriction, m0->frictionCombine,
                                                    m1->dynamicFriction, m1->frictionCombine);
    cp.m_combinedRestitution =
        PhysicMaterial::Combine(m0->bounciness, m0->bounceCombine, m1->bounciness, m1->bounceCombine);
    return true;
}

// Two default materials combine to 0.6 friction and no bounce, which Bullet's own product of the
// objects' values gives without a callback; only objects with a material of their own need one.
const float kDefaultFrictionRoot = std::sqrt(PhysicMaterial().dynamicFriction);

}  // namespace

void PhysicsWorld::SetMaterialCallback(btCollisionObject& o, bool custom) {
    const int flags = o.getCollisionFlags();
    o.setCollisionFlags(custom ? flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK
                               : flags & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    o.setFriction(kDefaultFrictionRoot);
    o.setRestitution(0);
}

// Counts the ancestors: 0 for a root, 2 for a grandchild. The transform must not be null.
int PhysicsWorld::Depth(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->Parent(); p; p = p->Parent()) ++d;
    return d;
}

// Makes the Bullet body once, with an empty shape, so that body exists before any collider is
// known. The mass of 1 matters, as Bullet makes a body of zero mass static.
BodyState::BodyState(Rigidbody& b) : owner(&b), emptyShape(std::make_unique<btEmptyShape>()) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, emptyShape.get(), btVector3(1, 1, 1));
    body = std::make_unique<btRigidBody>(info);
    handle.body = &b;
    // A side is what a contact is reported for. For a body that is the Rigidbody itself;
    // RebuildStandalone makes the same choice for followers.
    handle.side = &b;
    handle.sideId = b.Id();
    handle.sideBody = this;
    handle.receiverCache = &receiverCache;
    handle.isBody = true;
    // Bullet keeps the bare address of the handle, which lives inside this state, so the state
    // must not move while the body exists.
    body->setUserPointer(&handle);
}

PhysicsWorld::PhysicsWorld()
    : dispatcher_(&config_),
      world_(&dispatcher_, &broadphase_, &solver_, &config_),
      filter_(std::make_unique<PairFilter>()),
      drawer_(MakeDebugDrawer()) {
    world_.getPairCache()->setOverlapFilterCallback(filter_.get());
    // Static objects never move by themselves; we refresh the boxes of those we move.
    world_.setForceUpdateAllAabbs(false);
    world_.setDebugDrawer(drawer_.get());
    // A pair's manifold keeps its points within the contact offsets of both sides, a distance, not
    // a fraction of the shapes' sizes.
    dispatcher_.setDispatcherFlags(dispatcher_.getDispatcherFlags() &
                                   ~btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD);
    // Sets a Bullet global that new manifolds take as a plain distance, now that the flag for
    // relative thresholds is cleared.
    ApplyContactOffset();
    gravity_ = Physics::Gravity();
    world_.setGravity(ToBt(gravity_));
    ApplySolverSettings();
    // These hooks are globals of the library, shared by all worlds in the process, so the world
    // made last is the one they serve.
    gContactAddedCallback = &CombineMaterials;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    // Compound against compound goes through a Bullet algorithm of its own with a separate hook.
    // Setting only the first would leave children of two compound bodies unfiltered.
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    g_world = this;
}

// Joints go before bodies because a Bullet constraint refers to the bodies it links.
PhysicsWorld::~PhysicsWorld() {
    // Components leave the world when they are disabled, which the runtime does before it drops its
    // modules; anything still here is a lifetime bug, reported and cleaned up in the safe order.
    if (!bodies_.empty() || !standalone_.empty() || !joints_.empty())
        Log::Error("physics world destroyed with " + std::to_string(bodies_.size()) + " bodies, " +
                   std::to_string(standalone_.size()) + " colliders and " + std::to_string(joints_.size()) +
                   " joints still registered");
    // Walks a copy, so the loop holds even if releasing a joint alters the list.
    for (JointState* j : std::vector<JointState*>(joints_)) ReleaseJoint(*j);
    for (BodyState* b : bodies_)
        if (b->inWorld) world_.removeRigidBody(b->body.get());
    for (ColliderState* c : standalone_) world_.removeCollisionObject(c->object.get());
    // With these flags cleared, a late RemoveBody or RemoveCollider returns at once and doesn't
    // touch a world that is gone.
    for (BodyState* b : bodies_) b->registered = b->inWorld = false;
    for (ColliderState* c : colliders_) c->registered = c->inWorld = false;
    for (JointState* j : joints_) j->registered = false;
    // If another world has been made since, the hooks are its own and must be left in place.
    if (g_world == this) {
        g_world = nullptr;
        gContactAddedCallback = nullptr;
        gCompoundChildShapePairCallback = nullptr;
        gCompoundCompoundChildShapePairCallback = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::Current() {
    PhysicsModule* m = PhysicsModule::Instance();
    return m ? &m->World() : nullptr;
}

// The rules for a whole pair of objects: not of one body, both detecting, something that can take
// part, layers that agree, and not ignored. It must give the same answer with the sides swapped,
// as Bullet may pass them in either order.
bool PhysicsWorld::PairAllowed(const ObjectHandle& a, const ObjectHandle& b) {
    if (a.body && a.body == b.body) return false;
    if (!a.detect || !b.detect) return false;
    if (a.trigger || b.trigger) {
        // A trigger pair needs a body on at least one side, and a kinematic one will do. A solid
        // pair needs a dynamic side, so a kinematic body passes through static colliders without
        // contacts but still sets off a static trigger.
        if (!a.body && !b.body) return false;
    } else if (!a.dynamic && !b.dynamic) {
        return false;
    }
    // Checked both ways: each side's layer bit must be in the other's mask.
    if (!(a.layers & b.collidesWith) || !(b.layers & a.collidesWith)) return false;
    // Works only where both handles name a single collider. For the children of a compound the
    // same rule is applied later, by ChildPairAllowed.
    if (a.collider && b.collider && g_world && g_world->AnyIgnored() &&
        g_world->IsIgnored(*a.collider, *b.collider))
        return false;
    return true;
}

// Turns a contact's child index into a collider. With three children, index 2 gives the third,
// while -1 or 5 falls back to the first; a body without children gives null. This relies on the
// children list having the same order as the compound.
Collider* PhysicsWorld::ColliderOf(const ObjectHandle& h, int childIndex) {
    if (h.collider) return h.collider;
    if (!h.isBody || !h.body) return nullptr;
    const auto& children = h.body->state_->children;
    if (childIndex >= 0 && childIndex < static_cast<int>(children.size())) return children[childIndex];
    return children.empty() ? nullptr : children.front();
}

// ---- registration ----

void PhysicsWorld::MarkDirty(BodyState& b) {
    // The two flags differ: dirty says that a rebuild is wanted, queued says that the list already
    // holds this pointer. Marking a body ten times adds it once.
    b.dirty = true;
    if (!b.queued) dirtyBodies_.push_back(&b);
    b.queued = true;
    dirty_ = true;
}

void PhysicsWorld::MarkDirty(ColliderState& c) {
    c.attachDirty = true;
    if (!c.queued) dirtyColliders_.push_back(&c);
    c.queued = true;
    dirty_ = true;
}

// Does nothing for a body already registered, so calling it twice is harmless.
void PhysicsWorld::AddBody(Rigidbody& rb) {
    BodyState& b = *rb.state_;
    if (b.registered) return;
    b.registered = true;
    // Raised on adding and on removing, so a number noted during an earlier registration no longer
    // matches.
    ++b.generation;
    b.transform = rb.GetTransform();
    b.gameObject = rb.GetGameObject();
    b.handle.gameObject = b.gameObject;
    bodies_.push_back(&b);
    sortBodies_ = true;
    MarkDirty(b);
    // Colliders at or below this object may already be placed elsewhere. Marking them makes the
    // next Flush search again and find this body.
    HierarchyChanged(*rb.GetGameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodyState& b = *rb.state_;
    if (!b.registered) return;
    ++removals_;
    // Joints are released while the body is still in the world, since their constraints refer to
    // it.
    ReleaseJointsOf(b);
    if (b.inWorld) world_.removeRigidBody(b.body.get());
    b.inWorld = false;
    b.body->clearForces();
    b.moveTarget = false;
    ++b.generation;
    // Children and wheels lose their owner and are queued; the next Flush gives them to a body
    // further up or, for ordinary colliders, makes them static objects.
    for (Collider* c : b.children) {
        c->state_->attached = nullptr;
        MarkDirty(*c->state_);
    }
    // Followers are objects in the world in their own right, with handles that point at this body,
    // so they are taken out now and not left until the next Flush.
    for (Collider* c : b.followers) {
        RemoveStandalone(*c->state_);
        c->state_->attached = nullptr;
        MarkDirty(*c->state_);
    }
    for (WheelCollider* w : b.wheels) {
        w->state_->attached = nullptr;
        MarkDirty(*w->state_);
    }
    // Cleared by hand: attached is already null, so Detach would return early and leave old
    // entries in these lists.
    b.children.clear();
    b.followers.clear();
    b.wheels.clear();
    b.registered = false;
    std::erase(bodies_, &b);
    // The state may be destroyed after this call, so its pointer must not stay in the queue.
    if (b.queued) std::erase(dirtyBodies_, &b);
    b.queued = false;
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    if (rb.state_->registered) MarkDirty(*rb.state_);
}

void PhysicsWorld::AddCollider(Collider& col) {
    ColliderState& c = *col.state_;
    if (c.registered) return;
    c.registered = true;
    ++c.generation;
    c.transform = col.GetTransform();
    c.gameObject = col.GetGameObject();
    // A shape kept from an earlier registration is used again unless it was marked as changed
    // meanwhile.
    c.shapeDirty = c.shapeDirty || !c.shape;
    c.index = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    MarkDirty(c);
}

void PhysicsWorld::RemoveCollider(Collider& col) {
    ColliderState& c = *col.state_;
    if (!c.registered) return;
    ++removals_;
    c.registered = false;
    ++c.generation;
    RemoveStandalone(c);
    Detach(c);
    // Removes in constant time by moving the last entry into the gap. Of five colliders, removing
    // index 1 moves the one at 4 to 1 and corrects its index. If this is the last one it is moved
    // onto itself, which is why index is set to -1 only afterwards.
    colliders_[c.index] = colliders_.back();
    colliders_[c.index]->index = c.index;
    colliders_.pop_back();
    c.index = -1;
    if (c.queued) std::erase(dirtyColliders_, &c);
    c.queued = false;
}

void PhysicsWorld::ColliderChanged(Collider& col) {
    ColliderState& c = *col.state_;
    // Set even when the collider is not registered, so that the next AddCollider knows the old
    // shape no longer fits.
    c.shapeDirty = true;
    if (c.registered) MarkDirty(c);
}

// Colliders are placed again, as their nearest body may have changed. Bodies need no rebuild for
// this, only a new sort by depth.
void PhysicsWorld::HierarchyChanged(GameObject& root) {
    for (Collider* c : root.GetComponentsInChildren<Collider>(true))
        if (c->state_->registered) MarkDirty(*c->state_);
    for (Rigidbody* r : root.GetComponentsInChildren<Rigidbody>(true))
        if (r->state_->registered) sortBodies_ = dirty_ = true;
}

// Takes in components that were enabled before this world could hear of them. Those already
// registered are skipped by AddBody and AddCollider.
void PhysicsWorld::Adopt() {
    if (Runtime* rt = Runtime::Current()) {
        rt->ForEachObject(false, [&](GameObject* go) {
            for (Component* c : go->Components()) {
                if (!c->IsActiveAndEnabled()) continue;
                if (auto* rb = dynamic_cast<Rigidbody*>(c))
                    AddBody(*rb);
                else if (auto* col = dynamic_cast<Collider*>(c))
                    AddCollider(*col);
                else if (auto* j = dynamic_cast<Joint*>(c))
                    AddJoint(*j);
            }
            return true;
        });
    }
}

// Starts at the collider's own object and climbs, so the nearest body wins. A body that is not
// registered is passed over, and the collider goes to the next one above it.
Rigidbody* PhysicsWorld::FindBody(const Collider& c) const {
    for (const Transform* t = c.GetTransform(); t; t = t->Parent())
        for (Component* comp : t->GetGameObject()->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp); rb && rb->IsAlive() && rb->state_->registered)
                return rb;
    return nullptr;
}

void PhysicsWorld::Detach(ColliderState& c) {
    Rigidbody* rb = c.attached;
    c.attached = nullptr;
    if (!rb) return;
    BodyState& b = *rb->state_;
    // Only a compound child has its shape retired and its body rebuilt. A follower or wheel is not
    // part of the compound, so taking it off the list is enough.
    if (std::erase(b.children, c.owner) > 0) {
        // The body's compound still points at the shape until the body is rebuilt.
        RetireShape(c);
        MarkDirty(b);
    }
    std::erase(b.followers, c.owner);
    if (auto* w = dynamic_cast<WheelCollider*>(c.owner)) std::erase(b.wheels, w);
}

// Puts a shape aside instead of freeing it, because a compound may still point at it. The mesh
// interface and its vertex and index arrays go along, as a Bullet mesh shape reads them in place.
void PhysicsWorld::RetireShape(ColliderState& c) {
    if (!c.shape) return;
    retired_.push_back(RetiredShape{std::move(c.shape), std::move(c.meshInterface), std::move(c.meshVertices),
                                    std::move(c.meshIndices)});
    // A moved-from vector is valid but its contents are unspecified, so both are emptied before
    // the next build fills them.
    c.meshVertices.clear();
    c.meshIndices.clear();
    c.shapeDirty = true;
}

// Takes the collider out of wherever it was, then decides anew where it belongs. Starting from
// nothing each time means no transition, such as child to trigger, needs code of its own.
void PhysicsWorld::Place(ColliderState& c) {
    Collider& col = *c.owner;
    c.attachDirty = false;
    Rigidbody* body = FindBody(col);
    RemoveStandalone(c);
    Detach(c);
    c.layer = col.GetGameObject()->Layer();
    c.attached = body;
    if (auto* w = dynamic_cast<WheelCollider*>(&col)) {
        c.shapeDirty = false;
        if (body) body->state_->wheels.push_back(w);
        return;
    }
    // Scale is built into the shape, so a changed scale needs a new one. A collider that was a
    // compound child is rebuilt too, because Detach retired its shape.
    if (c.shapeDirty || !(col.GetTransform()->LossyScale() == c.builtScale)) BuildShape(c);
    if (!c.shape) return;
    // The no-response flag belongs to a whole Bullet object, so a trigger can't share the body's
    // compound, and a triangle mesh also stays an object of its own. Both follow the body as
    // separate kinematic objects.
    const bool follows = col.IsTrigger() || c.desc.kind == ColliderShape::Kind::TriangleMesh;
    if (body && !follows) {
        c.follower = false;
        body->state_->children.push_back(&col);
        // Flush takes its list of bodies after the colliders are placed, so this rebuild happens
        // in the same pass.
        MarkDirty(*body->state_);
        return;
    }
    if (body && c.desc.kind == ColliderShape::Kind::TriangleMesh && !col.IsTrigger() && !body->IsKinematic())
        Log::Warning(
            "a non-convex MeshCollider on a non-kinematic Rigidbody follows the body but adds nothing to it",
            &col);
    c.follower = body != nullptr;
    if (body) body->state_->followers.push_back(&col);
    RebuildStandalone(c);
}

void PhysicsWorld::BuildShape(ColliderState& c) {
    // Must come before the build, which would otherwise replace a shape that a compound still
    // uses.
    RetireShape(c);
    c.desc = c.owner->Shape();
    c.builtScale = c.owner->GetTransform()->LossyScale();
    ShapeBuilder::Build(c);
    c.shapeDirty = false;
}

// Fills the gap with the last entry, as RemoveCollider does. The object and shape are kept for a
// later rebuild.
void PhysicsWorld::RemoveStandalone(ColliderState& c) {
    if (!c.inWorld) return;
    world_.removeCollisionObject(c.object.get());
    c.inWorld = false;
    standalone_[c.standaloneIndex] = standalone_.back();
    standalone_[c.standaloneIndex]->standaloneIndex = c.standaloneIndex;
    standalone_.pop_back();
    c.standaloneIndex = -1;
}

void PhysicsWorld::RebuildStandalone(ColliderState& c) {
    // Taking the object out and adding it again makes the broadphase drop its pairs and ask the
    // filter afresh with the new handle.
    RemoveStandalone(c);
    Collider& col = *c.owner;
    if (!c.object) c.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object;
    o.setCollisionShape(c.shape.get());
    o.setUserPointer(&c.handle);
    const bool trigger = col.IsTrigger();
    int flags = c.follower ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    SetMaterialCallback(o, !trigger && col.SharedMaterial());
    // Static objects sleep so that pairs with sleeping bodies are left alone; followers stay awake.
    o.forceActivationState(c.follower ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    const btTransform pose = ShapeBuilder::WorldPose(col, c.desc);
    o.setWorldTransform(pose);
    // The interpolation pose is set as well, so that the object doesn't seem to have travelled
    // from its old place.
    o.setInterpolationWorldTransform(pose);
    c.layer = col.GetGameObject()->Layer();
    ObjectHandle& h = c.handle;
    h.body = c.attached;
    h.collider = &col;
    h.sole = &col;
    h.soleId = col.Id();
    // A follower's contacts are its body's.
    BodyState* body = c.attached ? c.attached->state_.get() : nullptr;
    h.side = body ? static_cast<Object*>(c.attached) : &col;
    h.sideId = h.side->Id();
    h.sideBody = body;
    h.gameObject = body ? body->gameObject : c.gameObject;
    h.receiverCache = body ? &body->receiverCache : &c.receiverCache;
    h.receiversSeen = ~0ull;
    h.generation = body ? body->generation : c.generation;
    h.isBody = false;
    h.trigger = trigger;
    // A follower counts as dynamic when its body does, although its own Bullet object is
    // kinematic.
    h.dynamic = c.attached && !c.attached->IsKinematic();
    h.detect = !c.attached || c.attached->DetectCollisions();
    h.layers = LayerBit(c.layer);
    h.collidesWith = Layers::CollisionMask(c.layer);
    world_.addCollisionObject(&o, ToFilter(h.layers), ToFilter(h.collidesWith));
    c.inWorld = true;
    // Notes which version of the transform this pose was taken from.
    c.version = col.GetTransform()->Version();
    c.standaloneIndex = static_cast<int>(standalone_.size());
    standalone_.push_back(&c);
}

// Colliders come first because placing them marks bodies, and joints last because they need
// finished bodies. After four passes, any work left stays marked for the next call.
void PhysicsWorld::Flush() {
    // Each pass may mark more (a rebuild releases joints, which then want building).
    for (int pass = 0; dirty_ && pass < 4; ++pass) {
        dirty_ = false;
        std::vector<ColliderState*> cols;
        // The list is swapped out and the queued flags cleared before any work, so a collider
        // marked during the loop goes into the new list and doesn't disturb this one.
        cols.swap(dirtyColliders_);
        for (ColliderState* c : cols) c->queued = false;
        for (ColliderState* c : cols)
            if (c->registered && (c->attachDirty || c->shapeDirty)) Place(*c);
        std::vector<BodyState*> bodies;
        bodies.swap(dirtyBodies_);
        for (BodyState* b : bodies) b->queued = false;
        for (BodyState* b : bodies)
            if (b->registered && b->dirty) RebuildBody(*b);
        std::vector<JointState*> joints;
        joints.swap(dirtyJoints_);
        for (JointState* j : joints)
            if (j->registered && !j->constraint && !j->broken) BuildJoint(*j);
        if (sortBodies_) {
            sortBodies_ = false;
            for (BodyState* b : bodies_) b->depth = Depth(b->owner->GetTransform());
            // Parents come before their children in bodies_: depths 2, 0, 1, 0 become 0, 0, 1, 2.
            // The stable sort keeps bodies of equal depth in the order they had.
            std::stable_sort(bodies_.begin(), bodies_.end(),
                             [](const BodyState* a, const BodyState* b) { return a->depth < b->depth; });
        }
    }
    // Nothing in the world refers to retired shapes once the dirty bodies are rebuilt.
    if (dirtyBodies_.empty()) {
        // Compounds are freed before the child shapes they point at.
        retiredCompounds_.clear();
        retired_.clear();
    }
}

// Needs no rebuild, since the callback reads materials at contact time; only the flag that asks
// for it may change.
void PhysicsWorld::MaterialChanged(Collider& col) {
    ColliderState& c = *col.state_;
    if (!c.registered) return;
    if (c.inWorld) {
        SetMaterialCallback(*c.object, !col.IsTrigger() && col.SharedMaterial());
    } else if (c.attached && c.attached->state_->inWorld) {
        bool custom = false;
        // The flag belongs to the whole body, so one child with a material is enough to need the
        // callback for all.
        for (const Collider* child : c.attached->state_->children) custom = custom || child->SharedMaterial();
        SetMaterialCallback(*c.attached->state_->body, custom);
    }
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    gravity_ = gravity;
    world_.setGravity(ToBt(gravity));
    for (BodyState* b : bodies_)
        if (b->owner->UseGravity() && !b->owner->IsKinematic()) {
            b->body->setGravity(ToBt(gravity));
            // A sleeping body is not integrated and would ignore the new gravity until something
            // touched it.
            b->body->activate(true);
        }
}

void PhysicsWorld::ApplySolverSettings() {
    btContactSolverInfo& info = world_.getSolverInfo();
    info.m_numIterations = Physics::SolverIterations();
    // The solver gives a contact no restitution while the bodies approach slower than this.
    info.m_restitutionVelocityThreshold = Physics::BounceThreshold();
    for (BodyState* b : bodies_)
        if (b->body) b->body->setSleepingThresholds(SleepSpeed(), SleepSpeed());
}

void PhysicsWorld::ApplyContactOffset() {
    // Bullet reads it when it makes a manifold and when it grows an object's box for the broadphase,
    // so that pairs that near within the offsets are found.
    gContactBreakingThreshold = ContactDistance();
}

// Twice the offset, one for each side of a pair: an offset of 0.01 gives 0.02.
float PhysicsWorld::ContactDistance() {
    return 2.0f * Physics::DefaultContactOffset();
}

// Manifolds keep the threshold they were made with, so live ones are updated by hand. Call
// ApplyContactOffset first, as the boxes below are grown by the global it sets.
void PhysicsWorld::ApplyContactOffsetToWorld() {
    for (int i = 0; i < dispatcher_.getNumManifolds(); ++i)
        dispatcher_.getManifoldByIndexInternal(i)->setContactBreakingThreshold(ContactDistance());
    // Static boxes are grown only when they move.
    btCollisionObjectArray& objects = world_.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) world_.updateSingleAabb(objects[i]);
}

// Turns an energy per unit of mass into a speed, from e = v²/2. A threshold of 0.005 gives the
// root of 0.01, which is 0.1.
float PhysicsWorld::SleepSpeed() {
    return std::sqrt(2.0f * Physics::SleepThreshold());
}

void PhysicsWorld::SetIgnored(const Collider& a, const Collider& b, bool ignore) {
    PairKey k = KeyOf(a.Id(), b.Id());
    // Like a change of the layer matrix: a pair that overlaps now ends with an exit at the next
    // step, and touches again with an enter once it is allowed again.
    if (ignore)
        ignored_.insert(k);
    else
        ignored_.erase(k);
    RefilterAll();
}

// Relies on KeyOf giving one key for both orders of the two ids, as callers pass a pair either way
// round.
bool PhysicsWorld::IsIgnored(const Collider& a, const Collider& b) const {
    return ignored_.count(KeyOf(a.Id(), b.Id())) > 0;
}

void PhysicsWorld::RefilterAll() {
    for (BodyState* b : bodies_) MarkDirty(*b);
    // Walks a copy because RebuildStandalone removes and appends entries of standalone_. Followers
    // are skipped; their bodies were marked by the loop above.
    for (ColliderState* c : std::vector<ColliderState*>(standalone_))
        if (!c->follower) RebuildStandalone(*c);
    dirty_ = true;
}

}  // namespace engine
