// The 2D world on Box2D: bodies follow their transforms' x, y and z-turn; every collider is a
// fixture on its body (or on a static body of its own).
#include "engine/physics/internal/Physics2DWorld.h"
#include "engine/core/Mathf.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics2DModule.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

constexpr float kMinHalfSize = 0.001f;

b2Vec2 ToB2(const Vector2& v) {
    return b2Vec2(v.x, v.y);
}
Vector2 FromB2(const b2Vec2& v) {
    return Vector2{v.x, v.y};
}
// Gives the z-turn in radians, as Box2D expects: 90 degrees / 57.29578 is about 1.5708.
float AngleOf(const Transform& t) {
    return t.EulerAngles().z / Mathf::Rad2Deg;
}

// True when at least one bit is shared, so a test against a combined flag succeeds with just one
// of its bits set.
bool Has(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

b2BodyType TypeOf(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

class LayerFilter final : public b2ContactFilter {
  public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider2D* ca = Physics2DWorld::ColliderOf(a);
        const Collider2D* cb = Physics2DWorld::ColliderOf(b);
        if (!ca || !cb) return true;
        return Layers::Collide(ca->GetGameObject()->Layer(), cb->GetGameObject()->Layer());
    }
};

}  // namespace

Physics2DWorld::Physics2DWorld()
    : world_(ToB2(Physics2D::Gravity())), filter_(std::make_unique<LayerFilter>()) {
    // Box2D keeps just the pointer, so filter_ has to live as long as the world may use it.
    world_.SetContactFilter(filter_.get());
}

Physics2DWorld::~Physics2DWorld() {
    if (!bodies_.empty() || !colliders_.empty())
        Log::Error("2D physics world destroyed with " + std::to_string(bodies_.size()) + " bodies and " +
                   std::to_string(colliders_.size()) + " colliders still registered");
    // The b2World frees its bodies and fixtures; forget our pointers to them.
    for (Body2DState* b : bodies_) b->body = nullptr, b->registered = false;
    for (Collider2DState* c : colliders_) c->fixture = nullptr, c->ownBody = nullptr, c->registered = false;
}

Physics2DWorld* Physics2DWorld::Current() {
    Physics2DModule* m = Physics2DModule::Instance();
    return m ? &m->World() : nullptr;
}

void Physics2DWorld::SetGravity(const Vector2& gravity) {
    world_.SetGravity(ToB2(gravity));
    // Box2D does not apply gravity to sleeping bodies, so they are woken to feel the new value.
    for (Body2DState* b : bodies_)
        if (b->body) b->body->SetAwake(true);
}

// ---- bodies ----

void Physics2DWorld::AddBody(Rigidbody2D& rb) {
    Body2DState& b = *rb.state_;
    if (b.registered) return;
    b.registered = true;
    bodies_.push_back(&b);
    CreateBody(b);
    // Colliders already registered at or below this object may sit on static bodies of their own
    // or on a body further up; marking them dirty lets the next Flush attach them here.
    HierarchyChanged(*rb.GetGameObject());
}

void Physics2DWorld::CreateBody(Body2DState& b) {
    const Rigidbody2D& rb = *b.owner;
    const Transform& t = *rb.GetTransform();
    b2BodyDef def;
    def.type = TypeOf(rb.BodyType());
    def.position = ToB2(Vector2(t.Position()));
    def.angle = AngleOf(t);
    // RemoveBody saves the velocity in the state, so a body taken out and added again goes on with
    // its motion. The state holds the angular part in degrees per second: 180 becomes about 3.14
    // radians.
    def.linearVelocity = ToB2(b.velocity);
    def.angularVelocity = b.angularVelocity / Mathf::Rad2Deg;
    def.linearDamping = rb.Drag();
    def.angularDamping = rb.AngularDrag();
    def.gravityScale = rb.GravityScale();
    def.fixedRotation = rb.FreezeRotation();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    b.body = world_.CreateBody(&def);
    b.heldPosition = Vector2(t.Position());
    b.version = t.Version();
    b.massDirty = true;
}

void Physics2DWorld::RemoveBody(Rigidbody2D& rb) {
    Body2DState& b = *rb.state_;
    if (!b.registered) return;
    if (b.body) {
        b.velocity = FromB2(b.body->GetLinearVelocity());
        b.angularVelocity = b.body->GetAngularVelocity() * Mathf::Rad2Deg;
    }
    // Works on a copy because DropFixture erases from b.colliders. The fixtures must go before
    // DestroyBody, which would free them and leave the colliders with dangling pointers. The next
    // Flush places the colliders again, and since registered is false by then, FindBody passes
    // this body over.
    for (Collider2D* c : std::vector<Collider2D*>(b.colliders)) {
        DropFixture(*c->state_);
        c->state_->dirty = true;
        dirty_.push_back(c->state_.get());
    }
    if (b.body) world_.DestroyBody(b.body);
    b.body = nullptr;
    b.moveTarget = false;
    b.registered = false;
    std::erase(bodies_, &b);
}

void Physics2DWorld::BodyChanged(Rigidbody2D& rb) {
    Body2DState& b = *rb.state_;
    if (!b.body) return;
    b.body->SetType(TypeOf(rb.BodyType()));
    b.body->SetLinearDamping(rb.Drag());
    b.body->SetAngularDamping(rb.AngularDrag());
    b.body->SetGravityScale(rb.GravityScale());
    b.body->SetFixedRotation(rb.FreezeRotation());
    b.body->SetAwake(true);
    // A newly frozen axis is held where the body is now, not where it was created.
    b.heldPosition = FromB2(b.body->GetPosition());
    // Box2D recomputes its own mass when the type or fixed rotation changes, so the owner's mass
    // has to be applied again.
    b.massDirty = true;
}

void Physics2DWorld::UpdateMass(Body2DState& b) {
    b.massDirty = false;
    if (!b.body || b.body->GetType() != b2_dynamicBody) return;
    // Fixtures give the shape of the mass; the body's own mass sets its amount.
    b.body->ResetMassData();
    b2MassData md;
    b.body->GetMassData(&md);
    const float mass = b.owner->Mass();
    // Inertia grows in step with mass: two unit squares of density 1 give a mass of 2, so an owner
    // mass of 10 multiplies the inertia by 5.
    if (md.mass > 0) {
        md.I *= mass / md.mass;
    } else {
        // Without mass from fixtures the body gets the inertia of a solid disc of radius 1, so
        // mass 4 gives 2.
        md.center.SetZero();
        md.I = mass * 0.5f;
    }
    md.mass = mass;
    b.body->SetMassData(&md);
}

// ---- colliders ----

void Physics2DWorld::AddCollider(Collider2D& col) {
    Collider2DState& c = *col.state_;
    if (c.registered) return;
    c.registered = true;
    c.dirty = true;
    colliders_.push_back(&c);
    dirty_.push_back(&c);
}

void Physics2DWorld::RemoveCollider(Collider2D& col) {
    Collider2DState& c = *col.state_;
    if (!c.registered) return;
    DropFixture(c);
    Purge(&col);
    c.registered = false;
    std::erase(colliders_, &c);
    // ColliderChanged may have queued the same state several times; std::erase removes every copy,
    // so no pointer to it stays in the queue.
    std::erase(dirty_, &c);
}

void Physics2DWorld::ColliderChanged(Collider2D& col) {
    Collider2DState& c = *col.state_;
    if (!c.registered) return;
    c.dirty = true;
    dirty_.push_back(&c);
}

void Physics2DWorld::HierarchyChanged(GameObject& root) {
    for (Collider2D* c : root.GetComponentsInChildren<Collider2D>(true)) ColliderChanged(*c);
}

void Physics2DWorld::Adopt() {
    // Registers bodies and colliders that were active before the module was installed. It does not
    // matter which is met first, since fixtures are made later, in Flush.
    if (Runtime* rt = Runtime::Current())
        rt->ForEachObject(false, [&](GameObject* go) {
            for (Component* c : go->Components()) {
                if (!c->IsActiveAndEnabled()) continue;
                if (auto* rb = dynamic_cast<Rigidbody2D*>(c))
                    AddBody(*rb);
                else if (auto* col = dynamic_cast<Collider2D*>(c))
                    AddCollider(*col);
            }
            return true;
        });
}

Rigidbody2D* Physics2DWorld::FindBody(const Collider2D& c) const {
    // Starts at the collider's own object and climbs, so the nearest registered body wins.
    // Unregistered ones are passed over, which hands the colliders of a removed body to one
    // further up.
    for (const Transform* t = c.GetTransform(); t; t = t->Parent())
        for (Component* comp : t->GetGameObject()->Components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp); rb && rb->IsAlive() && rb->state_->registered)
                return rb;
    return nullptr;
}

void Physics2DWorld::DropFixture(Collider2DState& c) {
    if (c.fixture) c.fixture->GetBody()->DestroyFixture(c.fixture);
    c.fixture = nullptr;
    if (c.attached) {
        std::erase(c.attached->state_->colliders, c.owner);
        c.attached->state_->massDirty = true;
    }
    c.attached = nullptr;
    if (c.ownBody) world_.DestroyBody(c.ownBody);
    c.ownBody = nullptr;
}

void Physics2DWorld::Place(Collider2D& col) {
    Collider2DState& c = *col.state_;
    // Clearing the flag here makes Flush skip further entries for the same collider.
    c.dirty = false;
    DropFixture(c);
    const Transform& t = *col.GetTransform();
    Rigidbody2D* rb = FindBody(col);
    b2Body* target = rb ? rb->state_->body : nullptr;
    if (!target) {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(Vector2(t.Position()));
        def.angle = AngleOf(t);
        c.ownBody = target = world_.CreateBody(&def);
    }
    const Collider2DShape shape = col.Shape();
    // The offset goes through the full transform, scale included, and then into the target body's
    // frame, because Box2D fixtures are given in body coordinates. The angle is likewise relative
    // to the body.
    const Vector3 world = t.TransformPoint({shape.offset.x, shape.offset.y, 0});
    const b2Vec2 center = target->GetLocalPoint(b2Vec2(world.x, world.y));
    const float angle = AngleOf(t) - target->GetAngle();
    const Vector3 s = t.LossyScale();
    const float sx = std::fabs(s.x), sy = std::fabs(s.y);
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef fd;
    if (shape.kind == Collider2DShape::Kind::Box) {
        // Half extents use the absolute scale: size 2 by 1 with scale (-3, 1) gives 3 and 0.5. The
        // minimum keeps a zero size or scale from making a shape without area.
        box.SetAsBox(std::max(std::fabs(shape.size.x) * sx * 0.5f, kMinHalfSize),
                     std::max(std::fabs(shape.size.y) * sy * 0.5f, kMinHalfSize), center, angle);
        fd.shape = &box;
    } else {
        circle.m_p = center;
        // A circle cannot become an ellipse, so the larger scale counts: radius 0.5 with scale (2,
        // 3) gives 1.5.
        circle.m_radius = std::max(std::fabs(shape.radius) * std::max(sx, sy), kMinHalfSize);
        fd.shape = &circle;
    }
    // Equal density makes a fixture's mass equal to its area; UpdateMass then scales the total to
    // the owner's mass.
    fd.density = 1;
    fd.friction = 0.4f;
    fd.isSensor = col.IsTrigger();
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&col);
    c.layer = col.GetGameObject()->Layer();
    c.fixture = target->CreateFixture(&fd);
    c.version = t.Version();
    c.attached = rb;
    if (rb) {
        rb->state_->colliders.push_back(&col);
        rb->state_->massDirty = true;
    }
}

void Physics2DWorld::Flush() {
    std::vector<Collider2DState*> dirty;
    // Swapping empties the queue for the next round. Masses come after the placements, because
    // Place and DropFixture mark them dirty.
    dirty.swap(dirty_);
    for (Collider2DState* c : dirty)
        if (c->registered && c->dirty) Place(*c->owner);
    for (Body2DState* b : bodies_)
        if (b->massDirty) UpdateMass(*b);
}

// ---- stepping ----

void Physics2DWorld::Step(float dt) {
    ++stepIndex_;
    Flush();
    Sync(dt);
    // Sync may have marked moved colliders dirty, so they are placed again before the solver runs.
    Flush();
    // Taken after Sync, so it holds the velocity the solver starts from, including that of
    // kinematic moves.
    for (Body2DState* b : bodies_) b->preVelocity = FromB2(b->body->GetLinearVelocity());
    world_.Step(dt, 8, 3);
    WriteBack();
    Gather();
}

void Physics2DWorld::Sync(float dt) {
    for (Collider2DState* c : colliders_) {
        if (!c->fixture) continue;
        Collider2D& col = *c->owner;
        if (col.GetGameObject()->Layer() != c->layer) {
            c->layer = col.GetGameObject()->Layer();
            // Box2D does not repeat the filter test for existing contacts by itself; Refilter
            // makes it ask ShouldCollide again.
            c->fixture->Refilter();
        }
        const Transform& t = *col.GetTransform();
        // A body's own transform moving is a teleport of the body, handled below.
        const bool own = c->attached && c->attached->GetTransform() == &t;
        if (!own && t.Version() != c->version) {
            c->dirty = true;
            dirty_.push_back(c);
        }
    }
    for (Body2DState* b : bodies_) {
        Rigidbody2D& rb = *b->owner;
        const Transform& t = *rb.GetTransform();
        // WriteBack stores the version after its own writes, so a difference means something else
        // moved the transform.
        if (t.Version() != b->version) {
            b->body->SetTransform(ToB2(Vector2(t.Position())), AngleOf(t));
            b->body->SetAwake(true);
            b->heldPosition = Vector2(t.Position());
            b->version = t.Version();
        }
        if (b->moveTarget) {
            // Kinematic bodies get the velocity that covers the distance in one step, so contacts
            // see them moving: 0.5 units in 0.02 s is 25 units per second. This needs a dt above
            // zero, and moveTarget stays set until WriteBack. Other bodies jump to the target at
            // once.
            if (rb.IsKinematic()) {
                b->body->SetLinearVelocity(1.0f / dt * (b->target - b->body->GetPosition()));
                b->body->SetAngularVelocity((b->targetAngle - b->body->GetAngle()) / dt);
            } else {
                b->body->SetTransform(b->target, b->targetAngle);
                b->moveTarget = false;
            }
            b->body->SetAwake(true);
        }
        const RigidbodyConstraints2D k = rb.Constraints();
        b2Vec2 v = b->body->GetLinearVelocity();
        // Contacts can still push a body along a frozen axis during the step; WriteBack puts the
        // position back.
        if (Has(k, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
        if (Has(k, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
        b->body->SetLinearVelocity(v);
    }
}

void Physics2DWorld::WriteBack() {
    for (Body2DState* b : bodies_) {
        Rigidbody2D& rb = *b->owner;
        b2Body& body = *b->body;
        if (b->moveTarget) {
            // Kinematic moves end exactly on their target and stop there.
            body.SetTransform(b->target, b->targetAngle);
            body.SetLinearVelocity(b2Vec2(0, 0));
            body.SetAngularVelocity(0);
            b->moveTarget = false;
        }
        if (body.GetType() == b2_staticBody || !body.IsAwake()) continue;
        b2Vec2 p = body.GetPosition();
        const RigidbodyConstraints2D k = rb.Constraints();
        if (Has(k, RigidbodyConstraints2D::FreezePositionX)) p.x = b->heldPosition.x;
        if (Has(k, RigidbodyConstraints2D::FreezePositionY)) p.y = b->heldPosition.y;
        // The corrected position goes back into Box2D as well, so drift on a frozen axis does not
        // build up.
        if (Has(k, RigidbodyConstraints2D::FreezePosition)) body.SetTransform(p, body.GetAngle());
        Transform& t = *rb.GetTransform();
        const Vector3 e = t.EulerAngles();
        t.SetPositionAndRotation({p.x, p.y, t.Position().z},
                                 Quaternion::Euler(e.x, e.y, body.GetAngle() * Mathf::Rad2Deg));
        // Versions are read after the write, for the colliders as well. Otherwise the next Sync
        // would take this motion for an outside move, reset the body and rebuild the fixtures of
        // its child objects.
        b->version = t.Version();
        for (Collider2D* c : b->colliders) c->state_->version = c->GetTransform()->Version();
    }
}

}  // namespace engine
