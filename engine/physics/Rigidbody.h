#pragma once

#include <limits>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {

struct BodyState;

// A simulated body: its shape is every collider on its object and on children without a body of
// their own. Writing its transform teleports it; an inactive body leaves the simulation and comes
// back at the transform's pose with whatever velocity it was given meanwhile.
//
// Drag, the one law used everywhere: each step v *= 1 / (1 + dt * drag) before forces apply, and
// the same for the angular velocity with angularDrag.
class Rigidbody : public Component {
  public:
    bool HandlesPhysicsMessages() const override { return false; }
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    float Drag() const;
    void SetDrag(float drag);
    float AngularDrag() const;
    void SetAngularDrag(float drag);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool IsKinematic() const;
    void SetIsKinematic(bool kinematic);
    bool DetectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool detect);
    RigidbodyConstraints Constraints() const;
    void SetConstraints(RigidbodyConstraints constraints);
    bool FreezeRotation() const { return HasAny(Constraints(), RigidbodyConstraints::FreezeRotation); }
    void SetFreezeRotation(bool freeze);
    RigidbodyInterpolation Interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }
    CollisionDetectionMode GetCollisionDetectionMode() const { return collisionDetection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    // Radians per second; applied after every step.
    float MaxAngularVelocity() const;
    void SetMaxAngularVelocity(float max);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    // Radians per second, world axes.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);

    // In the object's local space. By default the volume-weighted centre of the colliders; setting
    // it moves the body's centre, never the object.
    Vector3 CenterOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 WorldCenterOfMass() const;
    // Principal moments (kg·m²) and their frame relative to the object; computed from the colliders
    // until set.
    Vector3 InertiaTensor() const;
    void SetInertiaTensor(const Vector3& tensor);
    Quaternion InertiaTensorRotation() const;
    void SetInertiaTensorRotation(const Quaternion& rotation);
    void ResetInertiaTensor();

    // The body's pose; setting teleports it at once.
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    // A kinematic body travels to the target during the next step (pushing what is in the way); a
    // dynamic one is placed there at the next step.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForce(float x, float y, float z, ForceMode mode = ForceMode::Force) { AddForce({x, y, z}, mode); }
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // Pushes away from `position` (lowered by upwardsModifier for the direction), with a strength
    // falling linearly to 0 at `radius` (0: no fall-off), applied at the closest point of the body's
    // bounds. Nothing happens beyond the radius.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    Vector3 GetRelativePointVelocity(const Vector3& localPoint) const;
    // Over the union of the body's colliders' bounds.
    Vector3 ClosestPointOnBounds(const Vector3& position) const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

  private:
    friend class PhysicsWorld;
    float mass_ = 1.0f;
    bool useGravity_ = true;
    bool detectCollisions_ = true;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
    // Kinematic, drag, constraints and the spin limit live in the state, which every step reads.
    std::unique_ptr<BodyState> state_;
};

}  // namespace engine
