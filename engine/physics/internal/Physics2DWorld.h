/*
 * Ties the 2D components to Box2D. A record for each body or collider points back at its component
 * and at the Box2D objects made for it, and the world lists these records by plain pointer without
 * owning them. Pairs of colliders are kept under their object ids, and what happens to them is
 * queued as events whose contact points are given as a range, so one event needs no array of its
 * own.
 */
#pragma once

// Internal to engine/physics: the Box2D world and the state behind the 2D components.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/internal/PairKey.h"

namespace engine {

class Collider2D;
class Component;
class GameObject;
class Rigidbody2D;

struct Body2DState {
    explicit Body2DState(Rigidbody2D& b) : owner(&b) {}
    Rigidbody2D* owner;
    // Box2D owns the body, so this pointer has to be cleared whenever the body is destroyed.
    b2Body* body = nullptr;  // exists while the component is enabled
    std::vector<Collider2D*> colliders;
    Vector2 velocity;  // kept while there is no body
    float angularVelocity = 0;
    Vector2 preVelocity;
    Vector2 heldPosition;  // for frozen position axes
    bool moveTarget = false;
    b2Vec2 target{0, 0};
    float targetAngle = 0;
    // Starts at the largest value, so that a version count that begins low cannot look already
    // seen.
    uint64_t version = ~0ull;
    bool registered = false;
    bool massDirty = true;
};

struct Collider2DState {
    explicit Collider2DState(Collider2D& c) : owner(&c) {}
    Collider2D* owner;
    // Belongs to the b2Body it was made on; destroying that body destroys the fixture too and
    // leaves this pointer stale.
    b2Fixture* fixture = nullptr;
    b2Body* ownBody = nullptr;  // the static body of a collider without one
    Rigidbody2D* attached = nullptr;
    uint64_t version = ~0ull;
    int layer = 0;
    bool registered = false;
    bool dirty = true;
};

class Physics2DWorld {
  public:
    Physics2DWorld();
    ~Physics2DWorld();
    Physics2DWorld(const Physics2DWorld&) = delete;
    Physics2DWorld& operator=(const Physics2DWorld&) = delete;

    static Physics2DWorld* Current();

    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void BodyChanged(Rigidbody2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void ColliderChanged(Collider2D& collider);
    void HierarchyChanged(GameObject& root);
    void Adopt();
    void Flush();

    void Step(float dt);
    void Dispatch();
    void DrawDebug();
    void SetGravity(const Vector2& gravity);

    RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction, float distance, uint32_t mask,
                         bool triggers);
    void Overlap(const b2Shape& shape, const b2Transform& pose, uint32_t mask, bool triggers,
                 std::vector<Collider2D*>& out);

    // Needs a non-null fixture whose user data holds a Collider2D pointer as an integer. The cast
    // checks nothing, so whatever creates a fixture must store exactly that.
    static Collider2D* ColliderOf(b2Fixture* f) {
        return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    }

  private:
    using PairKey = contact_pairs::PairKey;
    using PairKeyHash = contact_pairs::PairKeyHash;
    struct Pair {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        // Kept beside the pointers so that Alive can be asked about a collider by pointer and id
        // together.
        ObjectId ida, idb;
        bool trigger = false;
        bool touching = false;
        // Lies below the first stepIndex_, 0, so a new pair does not pass for one already seen in
        // that step.
        int64_t stamp = -1;
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        bool trigger;
        Collider2D* a;
        Collider2D* b;
        ObjectId ida, idb;
        int first, count;  // contacts, a's view
        Vector2 va, vb;
    };

    void Place(Collider2D& c);
    void DropFixture(Collider2DState& c);
    Rigidbody2D* FindBody(const Collider2D& c) const;
    void CreateBody(Body2DState& b);
    void UpdateMass(Body2DState& b);
    void Sync(float dt);
    void WriteBack();
    void Gather();
    void Purge(const Collider2D* c);
    bool Alive(const Collider2D* c, ObjectId id) const;
    void Deliver(const Event& e, bool toA);
    static Vector2 VelocityOf(const Collider2D* c);

    b2World world_;
    std::unique_ptr<b2ContactFilter> filter_;
    std::vector<Body2DState*> bodies_;
    std::vector<Collider2DState*> colliders_;
    std::vector<Collider2DState*> dirty_;
    int64_t stepIndex_ = 0;
    // The key puts the lower packed id first, so (a, b) and (b, a) find the same entry.
    std::unordered_map<PairKey, Pair, PairKeyHash> pairs_;
    // Points into pairs_. An unordered_map leaves its elements in place when it grows, but erasing
    // a pair makes its pointer here dangle.
    std::vector<Pair*> touched_;
    std::vector<Event> events_;
    std::vector<ContactPoint2D> contacts_;
    std::vector<Component*> receivers_;
    Collision2D scratch_;
};

}  // namespace engine
