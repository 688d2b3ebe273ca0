#pragma once

// Internal to engine/physics: what stands behind each component in the Bullet world.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/internal/BulletMath.h"

namespace engine {

class Component;
class GameObject;
class Joint;
class Rigidbody;
class Transform;
class WheelCollider;

struct BodyState;

// Which components of a side's object hear its contacts, kept while the object's component list
// stays the same (GameObject::ComponentsVersion).
struct ReceiverCache {
    // Objects with more receivers are scanned each time.
    static constexpr size_t kMaxReceivers = 4;
    Component* receivers[kMaxReceivers] = {};
    uint32_t version = 0;  // the object's ComponentsVersion when cached
    uint8_t count = 0;
    bool valid = false;
};

// User data of every collision object we put in the world. What contact gathering reads of a side
// comes first, on one cache line, so that a manifold costs its two handles and nothing of the objects
// behind them.
struct alignas(64) ObjectHandle {
    Object* side = nullptr;            // whose contacts these are: the body, or the collider without one
    Collider* sole = nullptr;          // the collider of every contact point, when there is only one
    GameObject* gameObject = nullptr;  // the side's object
    ObjectId sideId, soleId;
    // Whether the side's object had receivers when GameObject::ReceiverGains() was receiversSeen. Only
    // a gain can make a false true; a true that went false only books a pair nobody hears.
    mutable uint64_t receiversSeen = ~0ull;
    uint32_t generation = 0;  // the side's registration while this object is in the world
    mutable bool receivers = false;
    bool trigger = false;
    bool isBody = false;
    bool dynamic = false;                    // part of a non-kinematic body
    Rigidbody* body = nullptr;               // the body this object is, or the body it follows
    Collider* collider = nullptr;            // the collider of a single-shape object; null for compounds
    BodyState* sideBody = nullptr;           // the side's state when it is a body
    ReceiverCache* receiverCache = nullptr;  // of the side's object
    bool detect = true;                      // the body's detectCollisions
    uint32_t layers = 0;                     // layer bits of its colliders
    uint32_t collidesWith = 0;               // union of their rows of the collision matrix
};

struct ColliderState {
    explicit ColliderState(Collider& c) : owner(&c) {}
    Collider* owner;
    ObjectHandle handle;
    uint32_t generation = 0;  // grows with each registration, so that old pairs are told apart
    bool registered = false;
    Transform* transform = nullptr;  // the collider's own, from its registration on
    GameObject* gameObject = nullptr;
    ReceiverCache receiverCache;
    ColliderShape desc;
    std::unique_ptr<btCollisionShape> shape;  // the transform's scale is baked in
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btCollisionObject> object;  // static colliders and followers
    Vector3 builtScale = Vector3::One();
    uint64_t meshVersion = 0;
    float volume = 0;
    Rigidbody* attached = nullptr;
    btTransform local = btTransform::getIdentity();  // shape pose in the attached body's object frame
    uint64_t version = ~0ull;                        // transform version last synced
    int layer = 0;
    int index = -1;            // in the world's collider list
    int standaloneIndex = -1;  // in its list of own objects
    bool queued = false;       // in the world's list of colliders to place
    bool inWorld = false;      // its own object is in the Bullet world
    bool follower = false;
    bool attachDirty = true;
    bool shapeDirty = true;
};

struct JointState;

struct BodyState {
    explicit BodyState(Rigidbody& b);
    Rigidbody* owner;
    // What every step reads of every body comes first.
    ObjectHandle handle;
    Vector3 preVelocity;
    Transform* transform = nullptr;  // the body's own, from its registration on
    GameObject* gameObject = nullptr;
    uint64_t version = ~0ull;
    uint32_t generation = 0;
    // The body's settings that every step reads.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float maxAngularVelocity = 7.0f;  // rad/s
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool kinematic = false;
    int layer = 0;              // of its object when built: its colliders' when childrenOwn
    bool childrenOwn = false;   // every collider is on the body's own object
    bool meshChildren = false;  // some collider is built from a mesh, which may be edited
    bool comIdentity = true;    // the centre-of-mass frame is the object frame
    bool activeBefore = false;
    bool moveTarget = false;
    bool registered = false;
    bool inWorld = false;
    bool queued = false;  // in the world's list of bodies to rebuild
    bool dirty = true;    // shape, mass or flags to rebuild
    ReceiverCache receiverCache;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // null when the single child is used directly
    std::unique_ptr<btEmptyShape> emptyShape;
    std::vector<Collider*> children;   // compound child index -> collider
    std::vector<Collider*> followers;  // triggers and non-convex meshes moved with the body
    std::vector<WheelCollider*> wheels;
    std::vector<JointState*> joints;               // joints holding this body
    btTransform com = btTransform::getIdentity();  // centre-of-mass frame in the object frame
    Vector3 autoCenter;
    Vector3 autoInertia = Vector3::One();
    Quaternion autoInertiaRotation;
    bool centerSet = false;
    Vector3 center;
    bool inertiaSet = false;
    Vector3 inertia;
    bool inertiaRotationSet = false;
    Quaternion inertiaRotation;
    Vector3 effectiveInertia = Vector3::One();  // what the solver uses; 0 on frozen axes
    btTransform target = btTransform::getIdentity();
    int depth = 0;
};

struct JointState {
    explicit JointState(Joint& j) : owner(&j) {}
    Joint* owner;
    std::unique_ptr<btTypedConstraint> constraint;
    btJointFeedback feedback;
    Rigidbody* own = nullptr;
    Rigidbody* connected = nullptr;
    ObjectId ownId, connectedId;
    bool connectedWasSet = false;
    bool framesValid = false;
    btTransform frameOwn;        // joint frame in the own object's frame
    btTransform frameConnected;  // in the connected object's frame, or the world
    bool registered = false;
    bool broken = false;
};

// Which colliders a query may report.
struct QueryFilter {
    uint32_t mask = 0xffffffffu;
    bool triggers = true;
    const Transform* ignore = nullptr;
    const Rigidbody* ignoreBody = nullptr;
};

}  // namespace engine
