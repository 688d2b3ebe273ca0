#pragma once

#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// The pointers in these records are valid for the call that receives them; keep Refs beyond it.

struct ContactPoint {
    Vector3 point;
    // Points from the other collider towards this one.
    Vector3 normal;
    // Negative when the shapes overlap.
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What one side of a touching pair is told. "Other" is the side that is not the receiver.
class Collision {
  public:
    Collider* collider = nullptr;      // the other collider (of the first contact)
    Rigidbody* rigidbody = nullptr;    // the other body, or null for a collider without one
    GameObject* gameObject = nullptr;  // the other body's object, else the other collider's
    Transform* transform = nullptr;
    std::vector<ContactPoint> contacts;
    // Total impulse the step applied to the receiver for this pair (N·s).
    Vector3 impulse;
    // Other body's velocity minus the receiver's, both from before the step.
    Vector3 relativeVelocity;

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    // The triangle of a mesh collider that was hit, else -1.
    int triangleIndex = -1;
};

struct WheelHit {
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    // Suspension force along the wheel's up (N).
    float force = 0;
    float forwardSlip = 0;
    float sidewaysSlip = 0;
    Collider* collider = nullptr;
};

}  // namespace engine
