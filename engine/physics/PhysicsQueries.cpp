// Ray, sweep and overlap queries against the Bullet world.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/ShapeBuilder.h"

namespace engine {

namespace {

// A hit this close to the start is the query starting inside (or on) the collider.
constexpr float kStartInside = 1e-5f;
// Overlaps count touching shapes.
constexpr float kTouching = 1e-4f;

// Coarse test on a whole Bullet object, run before any shape is tested. The collectors repeat the
// test on the single collider once a hit names it.
bool Accepts(const ObjectHandle* h, const QueryFilter& f) {
    if (!h || (h->trigger && !f.triggers) || !(h->layers & f.mask)) return false;
    return !f.ignoreBody || h->body != f.ignoreBody;
}

bool Accepts(const Collider& c, const QueryFilter& f) {
    if (!(LayerBit(c.GetGameObject()->Layer()) & f.mask)) return false;
    if (c.IsTrigger() && !f.triggers) return false;
    return !f.ignore || !c.GetTransform()->IsChildOf(f.ignore);
}

// For a collider attached to a rigidbody, transform is the body's and not the collider's own.
void Fill(RaycastHit& out, Collider* c, const Vector3& point, const Vector3& normal, float distance,
          int triangle) {
    out.point = point;
    out.normal = normal;
    out.distance = distance;
    out.collider = c;
    out.rigidbody = c->AttachedRigidbody();
    out.transform = out.rigidbody ? out.rigidbody->GetTransform() : c->GetTransform();
    out.triangleIndex = triangle;
}

// Keeps the nearest hit of each collider.
void KeepNearest(std::vector<RaycastHit>& all, const RaycastHit& hit) {
    for (RaycastHit& h : all)
        if (h.collider == hit.collider) {
            // Replaced in place: hits at 4 and then 2 on one collider leave a single entry at 2.
            // The list keeps the order of discovery and is not sorted by distance.
            if (hit.distance < h.distance) h = hit;
            return;
        }
    all.push_back(hit);
}

// Gathers ray hits in one of two modes. With all_ null it keeps the nearest in best and shortens
// the ray as it goes; with a list it leaves m_closestHitFraction alone, so Bullet goes on testing
// the full length.
class RayCollector final : public btCollisionWorld::RayResultCallback {
  public:
    RayCollector(const QueryFilter& f, const btVector3& from, const btVector3& to,
                 std::vector<RaycastHit>* all)
        : f_(f), from_(from), to_(to), length_((to - from).length()), all_(all) {
        // Rays pass through the back of mesh triangles, so one from inside a closed mesh sees out.
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(PhysicsWorld::HandleOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)),
                       f_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const ObjectHandle* h = PhysicsWorld::HandleOf(r.m_collisionObject);
        // The index is a triangle for a mesh and a child for a compound; -1 means the shape has no
        // parts.
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = h ? PhysicsWorld::ColliderOf(*h, part) : nullptr;
        if (!c || !Accepts(*c, f_)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        float fraction = r.m_hitFraction;
        // Bullet's ray against convex shapes is iterative (centimetres off on boxes); primitives get
        // an exact answer, which also tells a start inside the shape.
        const btCollisionShape* shape = r.m_collisionObject->getCollisionShape();
        btTransform pose = r.m_collisionObject->getWorldTransform();
        if (shape->isCompound() && part >= 0 &&
            part < static_cast<const btCompoundShape*>(shape)->getNumChildShapes()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            // A compound's child is placed relative to the compound, so the exact test needs the
            // combined pose.
            pose = pose * compound->getChildTransform(part);
            shape = compound->getChildShape(part);
        }
        // A miss here overrules Bullet's hit, and a start inside drops the collider. Unsupported
        // shapes go on with Bullet's own fraction and normal.
        switch (ShapeBuilder::Ray(*shape, pose, from_, to_, fraction, n)) {
            case ShapeBuilder::RayResult::Miss:
            case ShapeBuilder::RayResult::Inside:
                return m_closestHitFraction;
            case ShapeBuilder::RayResult::Hit:
            case ShapeBuilder::RayResult::Unsupported:
                break;
        }
        // Compared as a distance, not a fraction: 1e-6 of a ray 5 long is 5e-6, under the limit,
        // so the hit is dropped.
        if (fraction * length_ <= kStartInside) return m_closestHitFraction;
        if (n.length2() > 0) n.normalize();
        // For a compound, part is a child number and must not be handed out as a triangle, so
        // triangleIndex stays -1.
        const bool mesh = h->collider && c->Shape().kind == ColliderShape::Kind::TriangleMesh;
        RaycastHit hit;
        Fill(hit, c, FromBt(from_.lerp(to_, fraction)), FromBt(n), fraction * length_, mesh ? part : -1);
        if (all_) {
            KeepNearest(*all_, hit);
            return m_closestHitFraction;
        }
        // Checked again because the exact fraction may differ from the one Bullet compared.
        // Setting m_collisionObject is what makes hasHit() true for a ray callback.
        if (fraction < m_closestHitFraction) {
            m_closestHitFraction = fraction;
            m_collisionObject = r.m_collisionObject;
            best = hit;
        }
        return m_closestHitFraction;
    }
    RaycastHit best;

  private:
    const QueryFilter& f_;
    btVector3 from_, to_;
    float length_;
    std::vector<RaycastHit>* all_;
};

// Follows the two modes of RayCollector, but uses Bullet's sweep results as they are, without an
// exact second test. The filter and the skip list are held by reference and must outlive the
// collector.
class SweepCollector final : public btCollisionWorld::ConvexResultCallback {
  public:
    SweepCollector(const QueryFilter& f, float length, const std::vector<Collider*>& skip,
                   std::vector<RaycastHit>* all)
        : f_(f), length_(length), skip_(skip), all_(all) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(PhysicsWorld::HandleOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)),
                       f_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const ObjectHandle* h = PhysicsWorld::HandleOf(r.m_hitCollisionObject);
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = h ? PhysicsWorld::ColliderOf(*h, part) : nullptr;
        if (!c || !Accepts(*c, f_) || r.m_hitFraction * length_ <= kStartInside) return m_closestHitFraction;
        // Colliders the shape already overlapped at its start are left out, even if Bullet reports
        // them farther along the path.
        if (std::find(skip_.begin(), skip_.end(), c) != skip_.end()) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        const bool mesh = h->collider && c->Shape().kind == ColliderShape::Kind::TriangleMesh;
        RaycastHit hit;
        // Despite its name, m_hitPointLocal is in world space for a convex sweep, so it is not
        // transformed.
        Fill(hit, c, FromBt(r.m_hitPointLocal), FromBt(n), r.m_hitFraction * length_, mesh ? part : -1);
        if (all_) {
            KeepNearest(*all_, hit);
            return m_closestHitFraction;
        }
        if (r.m_hitFraction < m_closestHitFraction) {
            // For a sweep callback hasHit() means a fraction below 1, so lowering it both records
            // the hit and limits later ones.
            m_closestHitFraction = r.m_hitFraction;
            best = hit;
        }
        return m_closestHitFraction;
    }
    RaycastHit best;

  private:
    const QueryFilter& f_;
    float length_;
    const std::vector<Collider*>& skip_;
    std::vector<RaycastHit>* all_;
};

class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
  public:
    OverlapCollector(const QueryFilter& f, const btCollisionObject* probe, std::vector<Collider*>& out)
        : f_(f), probe_(probe), out_(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(PhysicsWorld::HandleOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)),
                       f_);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance is a gap: 0.00005 still counts as touching, 0.001 does not.
        if (cp.getDistance() > kTouching) return 0;
        // Bullet may hand over the probe on either side, so the other object and its part index
        // are picked by comparing with probe_.
        const bool firstIsProbe = w0->getCollisionObject() == probe_;
        const btCollisionObjectWrapper* other = firstIsProbe ? w1 : w0;
        const ObjectHandle* h = PhysicsWorld::HandleOf(other->getCollisionObject());
        Collider* c = h ? PhysicsWorld::ColliderOf(*h, firstIsProbe ? index1 : index0) : nullptr;
        // One pair of shapes can give several contact points, so a collider already listed is not
        // added again.
        if (c && Accepts(*c, f_) && std::find(out_.begin(), out_.end(), c) == out_.end()) out_.push_back(c);
        return 0;
    }

  private:
    const QueryFilter& f_;
    const btCollisionObject* probe_;
    std::vector<Collider*>& out_;
};

// Turns a query's direction and reach into a unit vector and a finite length, or returns false
// when there is nothing to test. An infinite maxDistance becomes kMaxQueryDistance; a NaN passes
// through std::min and is refused below.
bool Direction(const Vector3& dir, float maxDistance, Vector3& unit, float& length) {
    unit = dir.Normalized();
    length = std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
    return unit.SqrMagnitude() > 0 && length > 0 && !std::isnan(length);
}

}  // namespace

// Tests the poses Bullet holds at this moment; bringing in transforms moved since the last step is
// PrepareQuery's job. A null hit asks only whether something is there.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, const QueryFilter& f,
                           RaycastHit* hit) {
    Vector3 unit;
    float length;
    if (!Direction(dir, maxDistance, unit, length)) return false;
    const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
    RayCollector cb(f, from, to, nullptr);
    world_.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    if (hit) *hit = cb.best;
    return true;
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& dir, float maxDistance,
                              const QueryFilter& f, std::vector<RaycastHit>& out) {
    // Cleared before the direction is checked, so a refused query leaves an empty list and not the
    // previous results.
    out.clear();
    Vector3 unit;
    float length;
    if (!Direction(dir, maxDistance, unit, length)) return;
    const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
    RayCollector cb(f, from, to, &out);
    world_.rayTest(from, to, cb);
}

// Moves the shape along a straight line without turning it. A non-null all selects the gathering
// mode, and closest is then left untouched.
bool PhysicsWorld::Sweep(const btConvexShape& shape, const btTransform& from, const Vector3& dir,
                         float maxDistance, const QueryFilter& f, RaycastHit* closest,
                         std::vector<RaycastHit>* all) {
    if (all) all->clear();
    Vector3 unit;
    float length;
    if (!Direction(dir, maxDistance, unit, length)) return false;
    std::vector<Collider*> startOverlaps;
    // Start overlaps are found first because the collector needs them to skip those colliders. The
    // cast only satisfies Overlap's signature, as a Bullet object takes a non-const shape.
    Overlap(const_cast<btConvexShape&>(shape), from, f, startOverlaps);
    btTransform to = from;
    to.setOrigin(from.getOrigin() + ToBt(unit * length));
    SweepCollector cb(f, length, startOverlaps, all);
    world_.convexSweepTest(&shape, from, to, cb);
    // When gathering, the closest fraction is never lowered and hasHit() would stay false, so the
    // list itself gives the answer.
    if (all) return !all->empty();
    if (!cb.hasHit()) return false;
    if (closest) *closest = cb.best;
    return true;
}

// Uses a temporary object that is never added to the world. Its address lets the collector tell it
// from what it touches, and the shape still belongs to the caller.
void PhysicsWorld::Overlap(btCollisionShape& shape, const btTransform& pose, const QueryFilter& f,
                           std::vector<Collider*>& out) {
    out.clear();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCollector cb(f, &probe, out);
    world_.contactTest(&probe, cb);
}

}  // namespace engine
