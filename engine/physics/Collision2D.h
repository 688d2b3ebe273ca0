#pragma once

#include <vector>

#include "engine/core/Vector2.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

// The pointers in these records are valid for the call that receives them.

struct ContactPoint2D {
    Vector2 point;
    // Points from the other collider towards this one.
    Vector2 normal;
    float separation = 0;
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // the receiver's own collider
};

// What one side of a touching pair is told; "collider" is the other side, as in ContactPoint2D.
class Collision2D {
  public:
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    std::vector<ContactPoint2D> contacts;
    // Other body's velocity minus the receiver's, both from before the step.
    Vector2 relativeVelocity;

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint2D& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

struct RaycastHit2D {
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Transform* transform = nullptr;

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
