// Contact and trigger messages. After each step the touching pairs are read from Bullet's
// manifolds and compared with the previous step's: new pairs enter, kept pairs stay, missing pairs
// exit. A collider that leaves the world ends its pairs silently (no exit); each registration has a
// new generation, so its next activation enters again. Both sides are checked again before every callback,
// since a handler may destroy or deactivate either of them.
#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

namespace {

// Resting contacts hover around zero separation; points this close still touch.
constexpr float kContactSlop = 0.01f;

// Objects made only of components that never handle these messages are skipped.
bool HasReceivers(const GameObject& go) {
    return go.HasPhysicsReceivers();
}

// HasReceivers of the side's object, read again only after some object gained receivers.
bool Receives(const ObjectHandle& h, uint64_t gains) {
    if (h.receiversSeen != gains) {
        h.receivers = HasReceivers(*h.gameObject);
        h.receiversSeen = gains;
    }
    return h.receivers;
}

// The components of `go` that handle physics messages, in order, into `out`.
void CollectReceivers(const GameObject& go, ReceiverCache* cache, std::vector<Component*>& out) {
    out.clear();
    if (cache && cache->valid && cache->version == go.ComponentsVersion()) {
        out.assign(cache->receivers, cache->receivers + cache->count);
        return;
    }
    for (Component* r : go.Components())
        if (r->HandlesPhysicsMessages()) out.push_back(r);
    if (!cache) return;
    cache->valid = out.size() <= ReceiverCache::kMaxReceivers;
    if (!cache->valid) return;
    cache->version = go.ComponentsVersion();
    cache->count = static_cast<uint8_t>(out.size());
    std::copy(out.begin(), out.end(), cache->receivers);
}

}  // namespace

void PhysicsWorld::InitPair(PairState& ps, const ObjectHandle& ha, const ObjectHandle& hb) {
    ps.a = ha.side;
    ps.b = hb.side;
    ps.aBody = ha.sideBody != nullptr;
    ps.bBody = hb.sideBody != nullptr;
    ps.stateA = ha.sideBody;
    ps.stateB = hb.sideBody;
    ps.goA = ha.gameObject;
    ps.goB = hb.gameObject;
    ps.recvA = ha.receiverCache;
    ps.recvB = hb.receiverCache;
    ps.ida = ha.sideId;
    ps.idb = hb.sideId;
}

PhysicsWorld::PairState& PhysicsWorld::TouchCollision(const ObjectHandle& h0, const ObjectHandle& h1,
                                                      bool& swapped) {
    const PairKey key = KeyOf(h0.sideId, h1.sideId);
    swapped = key.a != contact_pairs::Pack(h0.sideId);
    const ObjectHandle& ha = swapped ? h1 : h0;
    const ObjectHandle& hb = swapped ? h0 : h1;
    auto [found, inserted] = collisionPairs_.TryEmplace(key);
    PairState& ps = *found;
    if (inserted) InitPair(ps, ha, hb);
    // The same two sides after one of them left the world and came back: a new contact.
    if (ha.generation != ps.genA || hb.generation != ps.genB) ps.touching = false;
    ps.genA = ha.generation;
    ps.genB = hb.generation;
    if (ps.stamp != stepIndex_) {
        ps.stamp = stepIndex_;
        ps.count = 0;
        ps.firstSeen = false;
        ps.order = static_cast<int>(touched_.size());
        touched_.push_back(&ps);
    }
    return ps;
}

void PhysicsWorld::TouchTrigger(Collider* c0, Collider* c1) {
    const PairKey key = KeyOf(c0->Id(), c1->Id());
    auto [found, inserted] = triggerPairs_.TryEmplace(key);
    PairState& ps = *found;
    if (inserted) {
        const bool swapped = key.a != contact_pairs::Pack(c0->Id());
        ps.a = ps.lastA = swapped ? c1 : c0;
        ps.b = ps.lastB = swapped ? c0 : c1;
        ps.ida = ps.lastIdA = ps.a->Id();
        ps.idb = ps.lastIdB = ps.b->Id();
        ps.goA = ps.lastA->GetGameObject();
        ps.goB = ps.lastB->GetGameObject();
    }
    const uint32_t ga = Generation(ps.a, false), gb = Generation(ps.b, false);
    if (ga != ps.genA || gb != ps.genB) ps.touching = false;
    ps.genA = ga;
    ps.genB = gb;
    if (ps.stamp != stepIndex_) {
        ps.stamp = stepIndex_;
        touchedTriggers_.push_back(&ps);
    }
}

// Bullet keeps the manifold of a pair inside a body's compound shape after the pair is ignored, with
// its last points; those points must not keep the pair touching.
bool PhysicsWorld::IgnoredPoint(const Collider* c0, const Collider* c1) const {
    return c0 && c1 && AnyIgnored() && IsIgnored(*c0, *c1);
}

void PhysicsWorld::Gather() {
    contacts_.clear();
    events_.clear();
    touched_.clear();
    touchedTriggers_.clear();
    pending_.clear();
    const uint64_t gains = GameObject::ReceiverGains();
    const int manifolds = dispatcher_.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const ObjectHandle* h0 = HandleOf(m->getBody0());
        const ObjectHandle* h1 = HandleOf(m->getBody1());
        if (!h0 || !h1) continue;
        if (h0->trigger || h1->trigger) {
            for (int k = 0; k < points; ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                if (p.getDistance() > 0) continue;
                Collider* c0 = ColliderOf(*h0, p.m_index0);
                Collider* c1 = ColliderOf(*h1, p.m_index1);
                if (c0 && c1 && c0 != c1 && !IgnoredPoint(c0, c1)) TouchTrigger(c0, c1);
            }
            continue;
        }
        if (!h0->side || !h1->side || h0->side == h1->side) continue;
        // Nobody to tell: the pair is the simulation's alone (BookGainedReceivers books it once
        // someone is).
        if (!Receives(*h0, gains) && !Receives(*h1, gains)) continue;
        PairState* pair = nullptr;
        bool swapped = false;
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            if (p.getDistance() >= kContactSlop) continue;
            Collider* c0 = h0->sole ? h0->sole : ColliderOf(*h0, p.m_index0);
            Collider* c1 = h1->sole ? h1->sole : ColliderOf(*h1, p.m_index1);
            if (IgnoredPoint(c0, c1)) continue;
            if (!pair) pair = &TouchCollision(*h0, *h1, swapped);
            // Bullet's normal points from body 1 to body 0.
            RawContact rc{FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                          FromBt(p.m_normalWorldOnB),
                          p.getDistance(),
                          p.getAppliedImpulse(),
                          c0,
                          c1};
            if (!c0 || !c1) continue;
            if (!pair->firstSeen) {
                // The first contact of the step names the colliders an exit will report.
                pair->firstSeen = true;
                const ObjectId id0 = c0 == h0->sole ? h0->soleId : c0->Id();
                const ObjectId id1 = c1 == h1->sole ? h1->soleId : c1->Id();
                pair->lastA = swapped ? c1 : c0;
                pair->lastB = swapped ? c0 : c1;
                pair->lastIdA = swapped ? id1 : id0;
                pair->lastIdB = swapped ? id0 : id1;
            }
            if (swapped) {
                rc.normal = -rc.normal;
                std::swap(rc.ca, rc.cb);
            }
            pending_.push_back(Pending{pair, rc});
        }
    }
    // One pair's contacts may come from several manifolds (a compound's children): make them
    // contiguous. Mostly each pair has one manifold and the contacts are in order already.
    auto byPair = [](const Pending& x, const Pending& y) { return x.pair->order < y.pair->order; };
    if (!std::is_sorted(pending_.begin(), pending_.end(), byPair))
        std::stable_sort(pending_.begin(), pending_.end(), byPair);
    for (const Pending& p : pending_) {
        if (p.pair->count == 0) p.pair->first = static_cast<int>(contacts_.size());
        contacts_.push_back(p.contact);
        ++p.pair->count;
    }
    for (PairState* ps : touched_) {
        if (ps->count == 0) {
            ps->stamp = -1;  // touched only by points too far apart
            continue;
        }
        events_.push_back(PairEvent(ps->touching ? EventKind::CollisionStay : EventKind::CollisionEnter, *ps,
                                    ps->first, ps->count));
        ps->touching = true;
    }
    EndStalePairs(collisionPairs_, [&](const PairState& ps) {
        events_.push_back(PairEvent(EventKind::CollisionExit, ps, 0, 0));
    });
    for (PairState* ps : touchedTriggers_) {
        events_.push_back(
            PairEvent(ps->touching ? EventKind::TriggerStay : EventKind::TriggerEnter, *ps, 0, 0));
        ps->touching = true;
    }
    EndStalePairs(triggerPairs_, [&](const PairState& ps) {
        events_.push_back(PairEvent(EventKind::TriggerExit, ps, 0, 0));
    });
    removalsGathered_ = removals_;
}

// The test Gather applies to a manifold's points; `first` gets the first touching contact, as seen
// from h0.
bool PhysicsWorld::TouchingPoints(const btPersistentManifold& m, const ObjectHandle& h0,
                                  const ObjectHandle& h1, RawContact* first) const {
    for (int k = 0; k < m.getNumContacts(); ++k) {
        const btManifoldPoint& p = m.getContactPoint(k);
        if (p.getDistance() >= kContactSlop) continue;
        Collider* c0 = ColliderOf(h0, p.m_index0);
        Collider* c1 = ColliderOf(h1, p.m_index1);
        if (IgnoredPoint(c0, c1) || !c0 || !c1) continue;
        if (first) {
            first->ca = c0;
            first->cb = c1;
        }
        return true;
    }
    return false;
}

void PhysicsWorld::BookGainedReceivers() {
    const uint64_t gains = GameObject::ReceiverGains();
    if (gains == receiverGainsSeen_) return;
    const uint64_t since = receiverGainsSeen_;
    receiverGainsSeen_ = gains;
    const int manifolds = dispatcher_.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const ObjectHandle* h0 = HandleOf(m->getBody0());
        const ObjectHandle* h1 = HandleOf(m->getBody1());
        if (!h0 || !h1 || h0->trigger || h1->trigger) continue;
        if (!h0->side || !h1->side || h0->side == h1->side) continue;
        const GameObject* g0 = h0->gameObject;
        const GameObject* g1 = h1->gameObject;
        if (g0->ReceiversGainedAt() <= since && g1->ReceiversGainedAt() <= since) continue;
        if (!HasReceivers(*g0) && !HasReceivers(*g1)) continue;
        // A side that gained its receivers earlier had them, and the pair its book, all along.
        const bool booked0 = g0->ReceiversGainedAt() <= since && HasReceivers(*g0);
        const bool booked1 = g1->ReceiversGainedAt() <= since && HasReceivers(*g1);
        if (booked0 || booked1) continue;
        RawContact first{};
        if (!TouchingPoints(*m, *h0, *h1, &first)) continue;
        const PairKey key = KeyOf(h0->sideId, h1->sideId);
        auto [found, inserted] = collisionPairs_.TryEmplace(key);
        if (!inserted) continue;
        const bool swapped = key.a != contact_pairs::Pack(h0->sideId);
        const ObjectHandle& ha = swapped ? *h1 : *h0;
        const ObjectHandle& hb = swapped ? *h0 : *h1;
        PairState& ps = *found;
        InitPair(ps, ha, hb);
        ps.genA = ha.generation;
        ps.genB = hb.generation;
        ps.lastA = swapped ? first.cb : first.ca;
        ps.lastB = swapped ? first.ca : first.cb;
        ps.lastIdA = ps.lastA->Id();
        ps.lastIdB = ps.lastB->Id();
        ps.stamp = stepIndex_ - 1;  // touched in the step before this one
        ps.touching = true;
    }
}

// Trigger pairs have colliders on both sides, so their velocities come out zero.
PhysicsWorld::Event PhysicsWorld::PairEvent(EventKind kind, const PairState& ps, int first, int count) {
    const Vector3 va = ps.stateA ? ps.stateA->preVelocity : Vector3::Zero();
    const Vector3 vb = ps.stateB ? ps.stateB->preVelocity : Vector3::Zero();
    return Event{kind,       ps.a,   ps.b,     ps.goA,   ps.goB,   ps.recvA, ps.recvB,
                 ps.ida,     ps.idb, ps.aBody, ps.bBody, ps.lastA, ps.lastB, ps.lastIdA,
                 ps.lastIdB, first,  count,    va,       vb};
}

uint32_t PhysicsWorld::Generation(const Object* side, bool isBody) {
    return isBody ? static_cast<const Rigidbody*>(side)->state_->generation
                  : static_cast<const Collider*>(side)->state_->generation;
}

template <class Emit>
void PhysicsWorld::EndStalePairs(contact_pairs::PairBook<PairState>& pairs, Emit&& emit) {
    for (size_t i = 0; i < pairs.Size();) {
        PairState& ps = pairs.At(i);
        if (ps.stamp == stepIndex_) {
            ++i;
            continue;
        }
        // A side that was switched off or destroyed meanwhile ends its pairs without a word.
        const bool present = SideAlive(ps.a, ps.ida, ps.aBody) && SideAlive(ps.b, ps.idb, ps.bBody) &&
                             Generation(ps.a, ps.aBody) == ps.genA && Generation(ps.b, ps.bBody) == ps.genB;
        if (present && ps.touching) emit(ps);
        pairs.RemoveAt(i);  // the last record comes to i, looked at next
    }
}

bool PhysicsWorld::SideAlive(const Object* side, ObjectId id, bool isBody) {
    if (!side || ObjectTable::Lookup(id) != side) return false;
    return isBody ? static_cast<const Rigidbody*>(side)->state_->registered
                  : static_cast<const Collider*>(side)->state_->registered;
}

// Whether a receiver may still hear the event: both sides and their colliders are still there and the
// object still active. Only callbacks can change that, so it is asked again only after some ran (a
// handler, or a pending Start run first). `ran` notes the Starts.
bool PhysicsWorld::Ready(const Event& e, const GameObject* go, Component* r, bool& ran) {
    if (ran && (!StillAlive(e) || !go->ActiveInHierarchy())) return false;
    if (r->HasStarted() || !r->IsAlive()) return true;
    if (!Runtime::Get().StartBeforeMessage(r)) {
        ran = true;
        return true;  // the receiver did not survive its Start; the caller skips it
    }
    ran = true;
    return StillAlive(e) && go->ActiveInHierarchy();
}

// Every side and collider of an enter or stay was in the world when the contacts were read, and each
// leaves it through RemoveBody or RemoveCollider before it dies; an exit's colliders may have gone
// before.
bool PhysicsWorld::StillAlive(const Event& e) const {
    const bool exit = e.kind == EventKind::CollisionExit || e.kind == EventKind::TriggerExit;
    return (!exit && removals_ == removalsGathered_) || EventAlive(e);
}

bool PhysicsWorld::EventAlive(const Event& e) const {
    return SideAlive(e.a, e.ida, e.aBody) && SideAlive(e.b, e.idb, e.bBody) &&
           SideAlive(e.ca, e.idca, false) && SideAlive(e.cb, e.idcb, false);
}

void PhysicsWorld::Dispatch() {
    std::vector<JointBreak> breaks;
    breaks.swap(breaks_);
    for (const JointBreak& jb : breaks) {
        auto* joint = dynamic_cast<Joint*>(Object::FromId(jb.joint));
        if (!joint) continue;
        GameObject* go = joint->GetGameObject();
        if (go->ActiveInHierarchy()) {
            receivers_.assign(go->Components().begin(), go->Components().end());
            for (Component* c : receivers_)
                if (c->IsAlive()) Runtime::SafeCall(c, "OnJointBreak", [&] { c->OnJointBreak(jb.force); });
        }
        if (joint->IsAlive()) Runtime::Get().Destroy(joint);
    }
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event e = events_[i];
        if (!StillAlive(e)) continue;
        const bool collision = e.kind == EventKind::CollisionEnter || e.kind == EventKind::CollisionStay ||
                               e.kind == EventKind::CollisionExit;
        const bool ran = collision ? DeliverCollision(e, true) : DeliverTrigger(e, true);
        if (ran && !StillAlive(e)) continue;
        if (collision)
            DeliverCollision(e, false);
        else
            DeliverTrigger(e, false);
    }
}

bool PhysicsWorld::DeliverCollision(const Event& e, bool toA) {
    GameObject* go = toA ? e.goA : e.goB;
    if (!go->ActiveInHierarchy()) return false;
    CollectReceivers(*go, toA ? e.recvA : e.recvB, receivers_);
    if (receivers_.empty()) return false;
    Collider* otherCollider = toA ? e.cb : e.ca;
    auto* otherBody = (toA ? e.bBody : e.aBody) ? static_cast<Rigidbody*>(toA ? e.b : e.a) : nullptr;
    Collision& c = scratch_;
    c.collider = otherCollider;
    c.rigidbody = otherBody;
    // The other side's object: its body's, or its collider's when it has none.
    c.gameObject = toA ? e.goB : e.goA;
    c.transform = c.gameObject->GetTransform();
    c.contacts.clear();
    c.impulse = Vector3::Zero();
    for (int i = 0; i < e.count; ++i) {
        const RawContact& r = contacts_[static_cast<size_t>(e.first + i)];
        ContactPoint cp{r.point, toA ? r.normal : -r.normal, r.separation, toA ? r.ca : r.cb,
                        toA ? r.cb : r.ca};
        c.impulse += cp.normal * r.impulse;
        c.contacts.push_back(cp);
    }
    c.relativeVelocity = toA ? e.vb - e.va : e.va - e.vb;
    void (Component::*fn)(const Collision&) = &Component::OnCollisionEnter;
    const char* name = "OnCollisionEnter";
    if (e.kind == EventKind::CollisionStay) fn = &Component::OnCollisionStay, name = "OnCollisionStay";
    if (e.kind == EventKind::CollisionExit) fn = &Component::OnCollisionExit, name = "OnCollisionExit";
    bool ran = false;
    for (Component* r : receivers_) {
        if (!Ready(e, go, r, ran)) return true;
        if (!r->IsAlive()) continue;
        Runtime::SafeCall(r, name, [&] { (r->*fn)(c); });
        ran = true;
    }
    return ran;
}

bool PhysicsWorld::DeliverTrigger(const Event& e, bool toA) {
    Collider* self = toA ? e.ca : e.cb;
    Collider* other = toA ? e.cb : e.ca;
    void (Component::*fn)(Collider*) = &Component::OnTriggerEnter;
    const char* name = "OnTriggerEnter";
    if (e.kind == EventKind::TriggerStay) fn = &Component::OnTriggerStay, name = "OnTriggerStay";
    if (e.kind == EventKind::TriggerExit) fn = &Component::OnTriggerExit, name = "OnTriggerExit";
    // The collider's own object hears it, and so does the object of the body it belongs to.
    GameObject* own = self->GetGameObject();
    Rigidbody* body = self->state_->attached;
    GameObject* targets[2] = {own, body && body->GetGameObject() != own ? body->GetGameObject() : nullptr};
    bool ran = false;
    for (GameObject* go : targets) {
        if (!go || (ran && !StillAlive(e)) || !go->ActiveInHierarchy() || !HasReceivers(*go)) continue;
        receivers_.clear();
        for (Component* r : go->Components())
            if (r->HandlesPhysicsMessages()) receivers_.push_back(r);
        for (Component* r : receivers_) {
            if (!Ready(e, go, r, ran)) return true;
            if (!r->IsAlive()) continue;
            Runtime::SafeCall(r, name, [&] { (r->*fn)(other); });
            ran = true;
        }
    }
    return ran;
}

}  // namespace engine
