#pragma once

// Internal to engine/physics: what stands behind each component in the Bullet world.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/BulletMath.h"

namespace engine {

class Joint;
class Rigidbody;
class Transform;
class WheelCollider;

// User data of every collision object we put in the world.
struct ObjectHandle {
    Rigidbody* body = nullptr;     // the body this object is, or the body it follows
    Collider* collider = nullptr;  // the collider of a single-shape object; null for compounds
    bool isBody = false;
    bool trigger = false;
    bool dynamic = false;       // part of a non-kinematic body
    bool detect = true;         // the body's detectCollisions
    uint32_t layers = 0;        // layer bits of its colliders
    uint32_t collidesWith = 0;  // union of their rows of the collision matrix
};

struct ColliderState {
    explicit ColliderState(Collider& c) : owner(&c) {}
    Collider* owner;
    ColliderShape desc;
    std::unique_ptr<btCollisionShape> shape;  // the transform's scale is baked in
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btCollisionObject> object;  // static colliders and followers
    ObjectHandle handle;
    Vector3 builtScale = Vector3::One();
    uint64_t meshVersion = 0;
    float volume = 0;
    Rigidbody* attached = nullptr;
    btTransform local = btTransform::getIdentity();  // shape pose in the attached body's object frame
    uint64_t version = ~0ull;                        // transform version last synced
    int layer = 0;
    int index = -1;            // in the world's collider list
    int standaloneIndex = -1;  // in its list of own objects
    uint32_t generation = 0;   // grows with each registration, so that old pairs are told apart
    bool queued = false;       // in the world's list of colliders to place
    bool registered = false;
    bool inWorld = false;  // its own object is in the Bullet world
    bool follower = false;
    bool attachDirty = true;
    bool shapeDirty = true;
};

struct JointState;

struct BodyState {
    explicit BodyState(Rigidbody& b);
    Rigidbody* owner;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // null when the single child is used directly
    std::unique_ptr<btEmptyShape> emptyShape;
    ObjectHandle handle;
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
    Vector3 preVelocity;
    bool activeBefore = false;
    bool moveTarget = false;
    btTransform target = btTransform::getIdentity();
    uint64_t version = ~0ull;
    int depth = 0;
    uint32_t generation = 0;
    bool queued = false;  // in the world's list of bodies to rebuild
    bool registered = false;
    bool inWorld = false;
    bool dirty = true;  // shape, mass or flags to rebuild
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
