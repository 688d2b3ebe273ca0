#pragma once

// Internal to engine/physics: the Bullet world and the state behind the components. Game code uses
// the public headers only.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/internal/ContactPairs.h"
#include "engine/physics/internal/PairBook.h"
#include "engine/physics/internal/PhysicsState.h"

namespace engine {

class GameObject;

class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the current runtime, or null.
    static PhysicsWorld* Current();

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodyChanged(Rigidbody& body);  // anything that needs the body rebuilt
    void MassChanged(Rigidbody& body);  // mass or inertia only
    // Puts the body where its transform is, now.
    void TeleportNow(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);  // shape or trigger flag
    void MaterialChanged(Collider& collider);
    void HierarchyChanged(GameObject& root);  // colliders below look for their body again
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void JointChanged(Joint& joint, bool resetFrames);
    // Registers what was enabled before the world existed.
    void Adopt();
    // Applies pending registrations and rebuilds; cheap when nothing changed.
    void Flush();
    void SyncAll();

    void Step(float dt);
    void Dispatch();
    void DrawDebug();

    void SetGravity(const Vector3& gravity);
    // Solver iterations and sleep thresholds from Physics, into the world and every body.
    void ApplySolverSettings();
    // Bullet's speed and spin thresholds (m/s, rad/s) for the energy threshold.
    static float SleepSpeed();
    // Physics::DefaultContactOffset into Bullet: the distance within which a pair keeps contact
    // points (both sides' offsets), for the worlds made from now on and for this one.
    static void ApplyContactOffset();
    static float ContactDistance();
    void ApplyContactOffsetToWorld();
    void SetIgnored(const Collider& a, const Collider& b, bool ignore);
    bool IsIgnored(const Collider& a, const Collider& b) const;
    bool AnyIgnored() const { return !ignored_.empty(); }
    void RefilterAll();

    // Queries (PhysicsQueries.cpp). Distances are clamped to kMaxQueryDistance.
    static constexpr float kMaxQueryDistance = 100000.0f;
    void PrepareQuery();
    bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, const QueryFilter& f,
                 RaycastHit* hit);
    void RaycastAll(const Vector3& origin, const Vector3& dir, float maxDistance, const QueryFilter& f,
                    std::vector<RaycastHit>& out);
    bool Sweep(const btConvexShape& shape, const btTransform& from, const Vector3& dir, float maxDistance,
               const QueryFilter& f, RaycastHit* closest, std::vector<RaycastHit>* all);
    void Overlap(btCollisionShape& shape, const btTransform& pose, const QueryFilter& f,
                 std::vector<Collider*>& out);

    btDiscreteDynamicsWorld& Bullet() { return world_; }
    int64_t StepIndex() const { return stepIndex_; }
    static Collider* ColliderOf(const ObjectHandle& h, int childIndex);
    static const ObjectHandle* HandleOf(const btCollisionObject* o) {
        return o ? static_cast<const ObjectHandle*>(o->getUserPointer()) : nullptr;
    }
    static bool PairAllowed(const ObjectHandle& a, const ObjectHandle& b);

  private:
    using PairKey = contact_pairs::PairKey;
    using PairKeyHash = contact_pairs::PairKeyHash;
    using RawContact = contact_pairs::RawContact;
    using PairState = contact_pairs::PairState;
    using Pending = contact_pairs::Pending;
    using EventKind = contact_pairs::EventKind;
    using Event = contact_pairs::Event;
    using JointBreak = contact_pairs::JointBreak;
    using RetiredShape = contact_pairs::RetiredShape;
    static PairKey KeyOf(ObjectId a, ObjectId b) { return contact_pairs::KeyOf(a, b); }

    // PhysicsWorld.cpp
    void Place(ColliderState& c);
    void Detach(ColliderState& c);
    void RetireShape(ColliderState& c);
    Rigidbody* FindBody(const Collider& c) const;
    void RebuildBody(BodyState& b);
    void RebuildStandalone(ColliderState& c);
    void RemoveStandalone(ColliderState& c);
    void BuildShape(ColliderState& c);
    void ComputeMass(BodyState& b);
    void ApplyMassProps(BodyState& b);
    void ApplyBodyFlags(BodyState& b);
    void MarkDirty(BodyState& b);
    void MarkDirty(ColliderState& c);
    static void SetMaterialCallback(btCollisionObject& o, bool custom);
    static int Depth(const Transform* t);
    // PhysicsJoints.cpp
    void BuildJoint(JointState& j);
    void ReleaseJoint(JointState& j);
    void ReleaseJointsOf(BodyState& b);

  public:
    static btVector3 AnchorTorque(const JointState& j);

  private:
    // PhysicsStep.cpp
    void SyncBody(BodyState& b, bool forQuery);
    void SyncStandalone(ColliderState& c);
    bool ChildrenMoved(BodyState& b);
    // A collider of the body changed layer or had its mesh edited: the body wants rebuilding.
    bool ChildrenChanged(BodyState& b);
    void Teleport(BodyState& b, const btTransform& objectPose, bool keepKinematicVelocity);
    void PreStep(float dt);
    void PostStep();
    void ApplyFreezes(BodyState& b);
    void WriteBack(BodyState& b);
    void CheckJointBreaks();
    // ContactDispatch.cpp
    void Gather();
    // Pairs skipped for want of receivers, touching when one side gains a receiver: booked as
    // touching, so that the receiver hears them stay rather than enter.
    void BookGainedReceivers();
    bool TouchingPoints(const btPersistentManifold& m, const ObjectHandle& h0, const ObjectHandle& h1,
                        RawContact* first) const;
    void TouchTrigger(Collider* a, Collider* b);
    bool IgnoredPoint(const Collider* c0, const Collider* c1) const;
    PairState& TouchCollision(const ObjectHandle& h0, const ObjectHandle& h1, bool& swapped);
    static void InitPair(PairState& ps, const ObjectHandle& ha, const ObjectHandle& hb);
    // Drops pairs whose side left the world (no exit) and exits the others that stopped touching.
    template <class Emit>
    void EndStalePairs(contact_pairs::PairBook<PairState>& pairs, Emit&& emit);
    static uint32_t Generation(const Object* side, bool isBody);
    static bool SideAlive(const Object* side, ObjectId id, bool isBody);
    static Event PairEvent(EventKind kind, const PairState& ps, int first, int count);
    // Each is called with the event checked alive; false when no callback ran, so that it still is.
    bool DeliverCollision(const Event& e, bool toA);
    bool DeliverTrigger(const Event& e, bool toA);
    bool EventAlive(const Event& e) const;
    // EventAlive, answered without looking when nothing left the world since the contacts were read.
    bool StillAlive(const Event& e) const;
    bool Ready(const Event& e, const GameObject* go, Component* r, bool& ran);

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btIDebugDraw> drawer_;

    std::vector<BodyState*> bodies_;          // registered, parents before children once sorted
    std::vector<ColliderState*> colliders_;   // registered
    std::vector<ColliderState*> standalone_;  // colliders with their own object in the world
    std::vector<JointState*> joints_;
    std::vector<ColliderState*> dirtyColliders_;
    std::vector<BodyState*> dirtyBodies_;
    std::vector<JointState*> dirtyJoints_;
    bool dirty_ = false;
    bool sortBodies_ = false;
    Vector3 gravity_;
    int64_t stepIndex_ = 0;
    uint64_t receiverGainsSeen_ = 0;     // GameObject::ReceiverGains() when last booked
    uint64_t layerChangesSeen_ = ~0ull;  // GameObject::LayerChanges() when a step last compared layers
    bool layersUnchanged_ = false;       // while a step syncs: no layer can differ from the built one
    float stepDt_ = 0.02f;
    std::unordered_set<PairKey, PairKeyHash> ignored_;  // collider id pairs, lower first

    contact_pairs::PairBook<PairState> collisionPairs_;
    contact_pairs::PairBook<PairState> triggerPairs_;
    std::vector<RawContact> contacts_;
    std::vector<Event> events_;
    std::vector<JointBreak> breaks_;
    std::vector<RetiredShape> retired_;
    std::vector<std::unique_ptr<btCompoundShape>> retiredCompounds_;
    std::vector<PairState*> touched_;
    std::vector<PairState*> touchedTriggers_;
    std::vector<Pending> pending_;
    std::vector<Component*> receivers_;
    Collision scratch_;
    bool dispatching_ = false;
    // Bodies and colliders that left the world: destroying or disabling a side always passes here.
    uint64_t removals_ = 0;
    uint64_t removalsGathered_ = 0;  // removals_ when this step's contacts were read
};

}  // namespace engine
