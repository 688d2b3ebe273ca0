// 2D contacts, triggers and queries. Box2D has no stay callback and reports the end of contacts
// that we must not pass on (a deactivated object sends no exit), so after each step the touching
// set is read from the contact list and compared with the previous one, as in 3D.
#include <algorithm>
#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/Physics2DWorld.h"

namespace engine {

namespace {

// Finite cap on a ray's reach: the end point is computed from it, and infinity times a zero
// direction component would be NaN.
constexpr float kMaxRay = 100000.0f;

// Filter shared by the ray and overlap queries. The layer range is tested before the shift,
// because shifting a 32-bit value by a negative amount or by 32 or more is undefined. A mask of
// 0b101 accepts layers 0 and 2.
bool Accepts(const Collider2D* c, const b2Fixture* f, uint32_t mask, bool triggers) {
    if (!c || (f->IsSensor() && !triggers)) return false;
    const int layer = c->GetGameObject()->Layer();
    return layer >= 0 && layer < 32 && (mask >> layer) & 1u;
}

// True when the object carries something besides its transform, 2D colliders and 2D bodies, which
// lets Deliver skip plain physics objects before copying their component list.
bool HasReceivers(const GameObject& go) {
    for (const Component* c : go.Components())
        if (!dynamic_cast<const Transform*>(c) && !dynamic_cast<const Collider2D*>(c) &&
            !dynamic_cast<const Rigidbody2D*>(c))
            return true;
    return false;
}

}  // namespace

// A collider without a body counts as still. Gather copies the value into the event, so a handler
// that changes a velocity does not alter the events still queued.
Vector2 Physics2DWorld::VelocityOf(const Collider2D* c) {
    const Rigidbody2D* rb = c->state_->attached;
    return rb ? rb->state_->preVelocity : Vector2{};
}

// Turns the contact list into this step's events: a touching pair gives Enter or Stay, and a known
// pair left unstamped gives Exit, so exits come last. stepIndex_ must differ from the previous
// call, or old pairs would look already handled. The lists are rebuilt here, so Dispatch has to
// run before the next call.
void Physics2DWorld::Gather() {
    events_.clear();
    contacts_.clear();
    touched_.clear();
    for (b2Contact* contact = world_.GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching() || !contact->IsEnabled()) continue;
        Collider2D* ca = ColliderOf(contact->GetFixtureA());
        Collider2D* cb = ColliderOf(contact->GetFixtureB());
        if (!ca || !cb) continue;
        const PairKey key = contact_pairs::KeyOf(ca->Id(), cb->Id());
        // Sides follow the key's order, not Box2D's fixture order, so a stored pair keeps the same
        // side a from step to step.
        const bool swapped = key.a != contact_pairs::Pack(ca->Id());
        if (swapped) std::swap(ca, cb);
        auto [it, inserted] = pairs_.try_emplace(key);
        Pair& p = it->second;
        if (inserted) {
            p.a = ca;
            p.b = cb;
            p.ida = ca->Id();
            p.idb = cb->Id();
        }
        p.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        // Another contact of the same pair in this step adds no second event; the points come from
        // the first one listed.
        if (p.stamp == stepIndex_) continue;
        p.stamp = stepIndex_;
        // Events refer to their points by index and count, as contacts_ may reallocate while
        // growing. With 3 points stored, a two-point contact gets first 3 and count 2; a trigger
        // gets count 0.
        const int first = static_cast<int>(contacts_.size());
        if (!p.trigger) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            // Box2D's normal points from fixture A to fixture B; ours at the receiver, side a.
            const Vector2 towardsA =
                swapped ? Vector2{wm.normal.x, wm.normal.y} : Vector2{-wm.normal.x, -wm.normal.y};
            for (int i = 0; i < contact->GetManifold()->pointCount; ++i)
                contacts_.push_back(
                    ContactPoint2D{{wm.points[i].x, wm.points[i].y}, towardsA, wm.separations[i], cb, ca});
        }
        // touching still holds the earlier result here, so it must be read before it is set below.
        events_.push_back(Event{p.touching ? Kind::Stay : Kind::Enter, p.trigger, ca, cb, p.ida, p.idb, first,
                                static_cast<int>(contacts_.size()) - first, VelocityOf(ca), VelocityOf(cb)});
        p.touching = true;
    }
    // erase already returns the next iterator, so only the branch that keeps a pair advances.
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        if (p.stamp == stepIndex_) {
            ++it;
            continue;
        }
        if (p.touching) events_.push_back(Event{Kind::Exit, p.trigger, p.a, p.b, p.ida, p.idb, 0, 0, {}, {}});
        it = pairs_.erase(it);
    }
}

// Dropping the pairs also drops their exits, since Gather reports Exit only for entries still in
// the map. If the collider touches again later, it enters anew.
void Physics2DWorld::Purge(const Collider2D* c) {
    std::erase_if(pairs_, [&](const auto& kv) { return kv.second.a == c || kv.second.b == c; });
}

// The id lookup comes first, so a pointer to a destroyed collider is compared but not
// dereferenced.
bool Physics2DWorld::Alive(const Collider2D* c, ObjectId id) const {
    return Object::FromId(id) == c && c->state_->registered;
}

void Physics2DWorld::Dispatch() {
    for (size_t i = 0; i < events_.size(); ++i) {
        // A copy, so the event stays valid whatever handlers do to the list.
        const Event e = events_[i];
        if (!Alive(e.a, e.ida) || !Alive(e.b, e.idb)) continue;
        Deliver(e, true);
        // Side a's handlers may have destroyed or unregistered either collider, so both are tested
        // again before side b hears.
        if (Alive(e.a, e.ida) && Alive(e.b, e.idb)) Deliver(e, false);
    }
}

// Tells one side about the event. Trigger messages go to the collider's object and also to its
// body's object; collision messages go to the body's object alone, or to the collider's when it
// has no body.
void Physics2DWorld::Deliver(const Event& e, bool toA) {
    Collider2D* self = toA ? e.a : e.b;
    Collider2D* other = toA ? e.b : e.a;
    Rigidbody2D* body = self->state_->attached;
    GameObject* own = self->GetGameObject();
    GameObject* bodyObject = body ? body->GetGameObject() : nullptr;
    auto alive = [&] { return Alive(e.a, e.ida) && Alive(e.b, e.idb); };
    auto send = [&](GameObject* go, const char* name, auto&& call) {
        if (!go || !alive() || !go->ActiveInHierarchy() || !HasReceivers(*go)) return;
        // Iterates over a copy, so handlers that add or remove components do not invalidate the
        // loop.
        receivers_.assign(go->Components().begin(), go->Components().end());
        for (Component* r : receivers_) {
            if (!alive() || !go->ActiveInHierarchy()) return;
            if (!Runtime::Get().StartBeforeMessage(r)) continue;
            // Tested again in case the start call destroyed a collider or deactivated the object.
            if (!alive() || !go->ActiveInHierarchy()) return;
            Runtime::SafeCall(r, name, [&] { call(r); });
        }
    };
    if (e.trigger) {
        void (Component::*fn)(Collider2D*) = e.kind == Kind::Enter  ? &Component::OnTriggerEnter2D
                                             : e.kind == Kind::Stay ? &Component::OnTriggerStay2D
                                                                    : &Component::OnTriggerExit2D;
        const char* name = e.kind == Kind::Enter  ? "OnTriggerEnter2D"
                           : e.kind == Kind::Stay ? "OnTriggerStay2D"
                                                  : "OnTriggerExit2D";
        send(own, name, [&](Component* r) { (r->*fn)(other); });
        // Skipped when both are the same object, which would otherwise hear the message twice; a
        // null bodyObject is dropped by send.
        if (bodyObject != own) send(bodyObject, name, [&](Component* r) { (r->*fn)(other); });
        return;
    }
    // One reused object, passed by reference and refilled for the next collision delivery, so a
    // handler must copy what it wants to keep.
    Collision2D& c = scratch_;
    c.collider = other;
    c.otherCollider = self;
    c.rigidbody = other->state_->attached;
    c.otherRigidbody = body;
    c.gameObject = c.rigidbody ? c.rigidbody->GetGameObject() : other->GetGameObject();
    c.transform = c.gameObject->GetTransform();
    c.contacts.clear();
    for (int i = 0; i < e.count; ++i) {
        ContactPoint2D p = contacts_[static_cast<size_t>(e.first + i)];
        // Stored points are from side a's view. For side b a normal of (0, 1) becomes (0, -1), and
        // the swap makes otherCollider the receiver again.
        if (!toA) {
            p.normal = Vector2{-p.normal.x, -p.normal.y};
            std::swap(p.collider, p.otherCollider);
        }
        c.contacts.push_back(p);
    }
    // The other side's velocity minus the receiver's: with va (0, -5) and vb zero, a gets (0, 5)
    // and b gets (0, -5). Exit events carry zero velocities.
    c.relativeVelocity = toA ? e.vb - e.va : e.va - e.vb;
    void (Component::*fn)(const Collision2D&) = e.kind == Kind::Enter  ? &Component::OnCollisionEnter2D
                                                : e.kind == Kind::Stay ? &Component::OnCollisionStay2D
                                                                       : &Component::OnCollisionExit2D;
    const char* name = e.kind == Kind::Enter  ? "OnCollisionEnter2D"
                       : e.kind == Kind::Stay ? "OnCollisionStay2D"
                                              : "OnCollisionExit2D";
    send(bodyObject ? bodyObject : own, name, [&](Component* r) { (r->*fn)(c); });
}

// ---- queries ----

RaycastHit2D Physics2DWorld::Raycast(const Vector2& origin, const Vector2& direction, float distance,
                                     uint32_t mask, bool triggers) {
    struct Closest final : b2RayCastCallback {
        uint32_t mask;
        bool triggers;
        RaycastHit2D hit;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            Collider2D* c = Physics2DWorld::ColliderOf(f);
            // -1 tells Box2D to ignore this fixture and continue with the ray unclipped.
            if (!Accepts(c, f, mask, triggers)) return -1;
            hit.collider = c;
            hit.point = {point.x, point.y};
            hit.normal = {normal.x, normal.y};
            hit.fraction = fraction;
            // Returning the fraction clips the ray there, so later reports are no farther and the
            // last accepted hit is the closest.
            return fraction;
        }
    };
    RaycastHit2D none;
    const float len = direction.Magnitude();
    // Written as a negation so that a NaN distance is refused too.
    if (len <= 1e-6f || !(distance > 0)) return none;
    const Vector2 unit = direction / len;
    const float reach = std::min(distance, kMaxRay);
    Closest cb;
    cb.mask = mask;
    cb.triggers = triggers;
    world_.RayCast(&cb, b2Vec2(origin.x, origin.y),
                   b2Vec2(origin.x + unit.x * reach, origin.y + unit.y * reach));
    if (!cb.hit) return none;
    // The fraction is relative to the capped reach, not the requested distance: 0.25 of a reach of
    // 40 is 10.
    cb.hit.distance = cb.hit.fraction * reach;
    cb.hit.rigidbody = cb.hit.collider->AttachedRigidbody();
    cb.hit.transform = cb.hit.rigidbody ? cb.hit.rigidbody->GetTransform() : cb.hit.collider->GetTransform();
    return cb.hit;
}

// Works in two passes: the bounding box query collects candidates, then the exact shape test
// decides. Results are appended to out, which is not cleared.
void Physics2DWorld::Overlap(const b2Shape& shape, const b2Transform& pose, uint32_t mask, bool triggers,
                             std::vector<Collider2D*>& out) {
    struct Candidates final : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    } cb;
    Flush();
    b2AABB box;
    shape.ComputeAABB(&box, pose, 0);
    world_.QueryAABB(&cb, box);
    for (b2Fixture* f : cb.found) {
        Collider2D* c = ColliderOf(f);
        if (!Accepts(c, f, mask, triggers)) continue;
        if (!b2TestOverlap(f->GetShape(), 0, &shape, 0, f->GetBody()->GetTransform(), pose)) continue;
        // Keeps each collider once, even if several of its fixtures overlap.
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
}

void Physics2DWorld::DrawDebug() {
    if (!Physics::debugDraw || !DebugDraw::Enabled()) return;
    for (const Collider2DState* c : colliders_) {
        if (!c->fixture) continue;
        const b2Transform& xf = c->fixture->GetBody()->GetTransform();
        // Box2D has no depth, so the outline is drawn at the owner's z.
        const float z = c->owner->GetTransform()->Position().z;
        const Color color = c->fixture->IsSensor() ? Color::Yellow() : Color::Green();
        auto line = [&](const b2Vec2& a, const b2Vec2& b) {
            DebugDraw::Line({a.x, a.y, z}, {b.x, b.y, z}, color);
        };
        if (c->fixture->GetType() == b2Shape::e_polygon) {
            const auto* poly = static_cast<const b2PolygonShape*>(c->fixture->GetShape());
            // The modulo closes the outline: with 4 vertices, the last edge runs from 3 back to 0.
            for (int i = 0; i < poly->m_count; ++i)
                line(b2Mul(xf, poly->m_vertices[i]), b2Mul(xf, poly->m_vertices[(i + 1) % poly->m_count]));
        } else if (c->fixture->GetType() == b2Shape::e_circle) {
            const auto* circle = static_cast<const b2CircleShape*>(c->fixture->GetShape());
            const b2Vec2 center = b2Mul(xf, circle->m_p);
            constexpr int kSegments = 16;
            // Sixteen chords of 22.5 degrees each; segment 4 starts at about 1.571 radians.
            for (int i = 0; i < kSegments; ++i) {
                const float a0 = 6.2831853f * static_cast<float>(i) / kSegments;
                const float a1 = 6.2831853f * static_cast<float>(i + 1) / kSegments;
                line(center + circle->m_radius * b2Vec2(std::cos(a0), std::sin(a0)),
                     center + circle->m_radius * b2Vec2(std::cos(a1), std::sin(a1)));
            }
        }
    }
}

}  // namespace engine
