#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {

struct Body2DState;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
enum class RigidbodyConstraints2D : uint32_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};

// A body of the 2D world, which uses x and y of the transform and the turn about z (degrees,
// counter-clockwise on screen). Contacts only happen when one side is dynamic: drive players and
// bullets as dynamic bodies with gravityScale 0. Drag uses the same law as 3D bodies:
// v *= 1 / (1 + dt * drag) each step.
class Rigidbody2D : public Component {
  public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool IsKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic) {
        SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    }
    float Mass() const { return mass_; }
    void SetMass(float mass);
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    RigidbodyConstraints2D Constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints2D constraints);
    bool FreezeRotation() const;
    void SetFreezeRotation(bool freeze);

    Vector2 Velocity() const;
    void SetVelocity(const Vector2& velocity);
    // Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    Vector2 Position() const;
    float Rotation() const;
    // A kinematic body travels there during the next step; a dynamic one is placed there.
    void MovePosition(const Vector2& position);
    void MoveRotation(float degrees);

    void AddForce(const Vector2& force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

  private:
    friend class Physics2DWorld;
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.0f;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    std::unique_ptr<Body2DState> state_;
};

}  // namespace engine
