#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {

// A ray-cast wheel that pushes its body; it is not a shape, so queries and contacts never see it.
//
// Each step a ray goes down the wheel's local -y from its centre for suspensionDistance + radius,
// ignoring the wheel's own body. On a hit the spring and damper give the load along the wheel's up:
// F = spring * (compression - targetPosition * suspensionDistance) + damper * compression speed
// (never pulling). The tyre then turns slip into force: forward slip is
// (wheel speed * radius - ground speed) / max(|ground speed|, 1 m/s), sideways slip is the sideways
// ground speed over the same reference; each friction curve maps |slip| to a multiple of the load,
// the pair is kept inside the friction circle and limited so that one step never reverses the slip.
// Motor and brake torques act on the wheel's own spin (inertia mass * radius² / 2).
class WheelCollider : public Collider {
  public:
    WheelCollider();

    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center) { center_ = center; }
    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius > 0 ? radius : 0.0001f; }
    float WheelMass() const { return mass_; }
    void SetWheelMass(float mass) { mass_ = mass > 0 ? mass : 0.0001f; }
    float WheelDampingRate() const { return wheelDampingRate_; }
    void SetWheelDampingRate(float rate) { wheelDampingRate_ = rate < 0 ? 0 : rate; }
    float SuspensionDistance() const { return suspensionDistance_; }
    void SetSuspensionDistance(float d) { suspensionDistance_ = d < 0 ? 0 : d; }
    float ForceAppPointDistance() const { return forceAppPointDistance_; }
    void SetForceAppPointDistance(float d) { forceAppPointDistance_ = d; }
    const JointSpring& SuspensionSpring() const { return suspensionSpring_; }
    void SetSuspensionSpring(const JointSpring& s) { suspensionSpring_ = s; }
    const WheelFrictionCurve& ForwardFriction() const { return forwardFriction_; }
    void SetForwardFriction(const WheelFrictionCurve& c) { forwardFriction_ = c; }
    const WheelFrictionCurve& SidewaysFriction() const { return sidewaysFriction_; }
    void SetSidewaysFriction(const WheelFrictionCurve& c) { sidewaysFriction_ = c; }

    // N·m on the wheel's axle; positive drives forward.
    float MotorTorque() const { return motorTorque_; }
    void SetMotorTorque(float torque);
    float BrakeTorque() const { return brakeTorque_; }
    void SetBrakeTorque(float torque) { brakeTorque_ = torque < 0 ? 0 : torque; }
    // Degrees about the wheel's up; positive turns right.
    float SteerAngle() const { return steerAngle_; }
    void SetSteerAngle(float degrees) { steerAngle_ = degrees; }

    float Rpm() const;
    bool IsGrounded() const { return grounded_; }
    bool GetGroundHit(WheelHit& hit) const;
    // Where the wheel is drawn: on the ground or hanging at full extension, steered and spun.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // The share of the body's mass this wheel carries.
    float SprungMass() const { return sprungMass_; }
    // Kept for code written against substepped wheels; the wheel is stepped once per step.
    void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold);

    ColliderShape Shape() const override { return {}; }

  private:
    friend class PhysicsWorld;
    friend class WheelSimulation;
    Vector3 center_;
    float radius_ = 0.5f;
    float mass_ = 20.0f;
    float wheelDampingRate_ = 0.25f;
    float suspensionDistance_ = 0.3f;
    float forceAppPointDistance_ = 0.0f;
    JointSpring suspensionSpring_{35000.0f, 4500.0f, 0.5f};
    WheelFrictionCurve forwardFriction_{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction_{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float motorTorque_ = 0;
    float brakeTorque_ = 0;
    float steerAngle_ = 0;

    // Simulation state.
    float angularVelocity_ = 0;  // rad/s about the axle
    float spinAngle_ = 0;        // degrees, for the pose
    float compression_ = 0;      // 0 fully extended .. suspensionDistance
    float sprungMass_ = 0;
    bool grounded_ = false;
    WheelHit hit_;
};

}  // namespace engine
