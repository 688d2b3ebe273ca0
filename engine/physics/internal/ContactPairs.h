#pragma once

// Internal to engine/physics: the records the world keeps for touching pairs and their messages.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PairKey.h"

namespace engine {

class Collider;
class GameObject;
struct BodyState;
struct ReceiverCache;

namespace contact_pairs {

struct RawContact {
    Vector3 point, normal;  // normal points towards side a
    float separation, impulse;
    Collider* ca;
    Collider* cb;
};
struct PairState {
    Object* a = nullptr;  // side objects: a body, or a collider without one
    Object* b = nullptr;
    const BodyState* stateA = nullptr;  // the sides' states when they are bodies
    const BodyState* stateB = nullptr;
    GameObject* goA = nullptr;  // the sides' objects
    GameObject* goB = nullptr;
    ReceiverCache* recvA = nullptr;  // and their receivers
    ReceiverCache* recvB = nullptr;
    bool aBody = false, bBody = false;
    ObjectId ida, idb;
    uint32_t genA = 0, genB = 0;  // the sides' registrations when last touched
    Collider* lastA = nullptr;    // colliders of the first contact, for exits
    Collider* lastB = nullptr;
    ObjectId lastIdA, lastIdB;
    int64_t stamp = -1;
    bool touching = false;
    int first = 0, count = 0;  // this step's contacts
    bool firstSeen = false;    // lastA and lastB name this step's first contact
    int order = 0;             // when it was first touched this step
};
struct Pending {
    PairState* pair;
    RawContact contact;
};
enum class EventKind { CollisionEnter, CollisionStay, CollisionExit, TriggerEnter, TriggerStay, TriggerExit };
struct Event {
    EventKind kind;
    Object* a;
    Object* b;
    GameObject* goA;  // the sides' objects
    GameObject* goB;
    ReceiverCache* recvA;
    ReceiverCache* recvB;
    ObjectId ida, idb;
    bool aBody, bBody;
    Collider* ca;
    Collider* cb;
    ObjectId idca, idcb;
    int first, count;
    Vector3 va, vb;  // side velocities before the step
};
struct JointBreak {
    ObjectId joint;
    float force;
};

struct RetiredShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<btVector3> vertices;
    std::vector<int> indices;
};
}  // namespace contact_pairs
}  // namespace engine
