/*
 * Runs one step of a wheel and answers queries about it. Step first settles the spin from the
 * torques, then, if the ray finds ground, derives load, slip and tyre forces, pushes the body and
 * takes the forward force back out of the spin. Spin, compression and hit stay in the collider
 * between steps, and the pose and ground queries read them as the last Step left them.
 */
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/WheelSimulation.h"

namespace engine {

namespace {
// Below this ground speed slips are measured against it, so that starting and stopping stay finite.
constexpr float kSlipReferenceSpeed = 1.0f;
// How much stiffer the suspension gets past full compression.
constexpr float kBumpStopFactor = 10.0f;

float Sign(float v) {
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}
}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const {
    slip = std::fabs(slip);
    float value;
    if (slip <= extremumSlip) {
        value = extremumSlip > 0 ? extremumValue * slip / extremumSlip : extremumValue;
    } else if (slip < asymptoteSlip) {
        // Here extremumSlip < slip < asymptoteSlip, so the divisor is positive.
        const float t = (slip - extremumSlip) / (asymptoteSlip - extremumSlip);
        value = extremumValue + (asymptoteValue - extremumValue) * t;
    } else {
        value = asymptoteValue;
    }
    return value * stiffness;
}

WheelCollider::WheelCollider() = default;

void WheelCollider::SetMotorTorque(float torque) {
    motorTorque_ = torque;
    // Zero torque does not wake the body, so clearing the motor repeatedly leaves it asleep.
    if (torque != 0)
        if (Rigidbody* rb = AttachedRigidbody()) rb->WakeUp();
}

float WheelCollider::Rpm() const {
    return angularVelocity_ * 60.0f / (2.0f * Mathf::PI);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = *GetTransform();
    const Vector3 up = t.Up();
    // Lowers the centre by the unused travel: distance 0.3 and compression 0.1 put the wheel 0.2
    // below it.
    position = t.TransformPoint(center_) - up * (suspensionDistance_ - compression_);
    // Spin applies first, about the axle, then steering, so the axle turns with the steering.
    rotation = t.Rotation() * Quaternion::AngleAxis(steerAngle_, Vector3::Up()) *
               Quaternion::AngleAxis(spinAngle_, Vector3::Right());
}

void WheelCollider::ConfigureVehicleSubsteps(float, int, int) {}

void WheelSimulation::Step(WheelCollider& w, BodyState& b, PhysicsWorld& world, float dt) {
    Transform& t = *w.GetTransform();
    btRigidBody& body = *b.body;
    const Vector3 up = t.Up();
    const Vector3 top = t.TransformPoint(w.center_);
    const float travel = w.suspensionDistance_;
    const float r = w.radius_;
    // The setters keep mass and radius above zero, so the divisions by inertia below are defined.
    const float inertia = 0.5f * w.mass_ * r * r;
    w.sprungMass_ = b.owner->Mass() / static_cast<float>(std::max<size_t>(b.wheels.size(), 1));

    QueryFilter filter;
    filter.mask = Layers::CollisionMask(w.GetGameObject()->Layer());
    filter.triggers = false;
    filter.ignoreBody = b.owner;
    RaycastHit ground;
    w.grounded_ = world.Raycast(top, -up, travel + r, filter, &ground);

    // The wheel's own spin: motor, brake (never past standstill) and bearing damping.
    w.angularVelocity_ += w.motorTorque_ / inertia * dt;
    const float brake = w.brakeTorque_ / inertia * dt;
    w.angularVelocity_ =
        std::fabs(w.angularVelocity_) <= brake ? 0 : w.angularVelocity_ - Sign(w.angularVelocity_) * brake;
    // Capping the factor at 1 lets strong damping stop the wheel but not reverse it.
    w.angularVelocity_ -= w.angularVelocity_ * std::min(1.0f, w.wheelDampingRate_ * dt / inertia);

    if (!w.grounded_) {
        w.compression_ = 0;
        w.hit_ = WheelHit{};
        w.spinAngle_ = std::fmod(w.spinAngle_ + w.angularVelocity_ * dt * Mathf::Rad2Deg, 360.0f);
        return;
    }
    const Vector3 contact = ground.point;
    const Vector3 n = ground.normal;
    // With travel 0.3, radius 0.5 and a hit at 0.6, compression is 0.2. A hit nearer than the
    // radius exceeds the travel; the stored value is clamped, while the local one keeps the excess
    // for the bump stop.
    const float compression = travel + r - ground.distance;
    w.compression_ = Mathf::Clamp(compression, 0.0f, travel);

    const btVector3 com = body.getCenterOfMassPosition();
    Vector3 velocity = FromBt(body.getVelocityInLocalPoint(ToBt(contact) - com));
    Rigidbody* other = ground.rigidbody;
    // Slip is measured relative to the body underneath, so a wheel carried along by it sees none.
    if (other && other != b.owner) velocity -= other->GetPointVelocity(contact);

    const JointSpring& s = w.suspensionSpring_;
    const float compressionSpeed = -Vector3::Dot(velocity, up);
    float load = s.spring * (compression - s.targetPosition * travel) + s.damper * compressionSpeed;
    if (compression > travel) load += s.spring * kBumpStopFactor * (compression - travel);
    // A negative load would also reverse the friction forces scaled by it.
    load = std::max(load, 0.0f);

    const Quaternion steer = Quaternion::AngleAxis(w.steerAngle_, up);
    Vector3 forward = Vector3::ProjectOnPlane(steer * t.Forward(), n).Normalized();
    // A unit vector has squared length 1, so less than 0.5 means the steered heading ran along the
    // normal and left no direction on the ground.
    if (forward.SqrMagnitude() < 0.5f) forward = Vector3::Cross(t.Right(), n).Normalized();
    const Vector3 sideways = Vector3::Cross(n, forward);
    const float vLong = Vector3::Dot(velocity, forward);
    const float vLat = Vector3::Dot(velocity, sideways);
    const float reference = std::max(std::fabs(vLong), kSlipReferenceSpeed);
    const float slipVelocity = w.angularVelocity_ * r - vLong;
    const float forwardSlip = slipVelocity / reference;
    const float sidewaysSlip = vLat / reference;

    // How hard the body resists a push at the contact along d; all grounded wheels push at once, so
    // each takes its share of the translation.
    const btVector3 arm = ToBt(contact) - com;
    const float wheelsDown = static_cast<float>(std::max<size_t>(b.wheels.size(), 1));
    auto compliance = [&](const Vector3& d) {
        const btVector3 rxd = arm.cross(ToBt(d));
        return body.getInvMass() * wheelsDown + rxd.dot(body.getInvInertiaTensorWorld() * rxd);
    };
    float fx = w.forwardFriction_.Evaluate(forwardSlip) * Sign(forwardSlip) * load;
    float fy = -w.sidewaysFriction_.Evaluate(sidewaysSlip) * Sign(sidewaysSlip) * load;
    // Never more than what cancels the slip within this step (explicit steps would overshoot). A wheel
    // held by its brake cannot spin back, so then only the body gives.
    const bool held = w.angularVelocity_ == 0 && w.brakeTorque_ >= std::fabs(fx) * r;
    // Slip speed removed per newton in this step, through spin and body together. Radius 0.5 and
    // inertia 2.5 make the spin part 0.1, or 0.002 at dt 0.02.
    const float perForce = ((held ? 0.0f : r * r / inertia) + compliance(forward)) * dt;
    if (std::fabs(fx) * perForce > std::fabs(slipVelocity)) fx = slipVelocity / perForce;
    const float maxLat = std::fabs(vLat) / (compliance(sideways) * dt);
    if (std::fabs(fy) > maxLat) fy = -Sign(vLat) * maxLat;
    const float grip = load * std::max(w.forwardFriction_.extremumValue * w.forwardFriction_.stiffness,
                                       w.sidewaysFriction_.extremumValue * w.sidewaysFriction_.stiffness);
    const float total = std::sqrt(fx * fx + fy * fy);
    // Scaling both keeps the direction: 3000 and 4000 total 5000, so a grip of 2500 halves each.
    if (total > grip && total > 0) {
        fx *= grip / total;
        fy *= grip / total;
    }
    // Comes after the limits, so the wheel feels the same fx as the body.
    if (!held) w.angularVelocity_ -= fx * r / inertia * dt;
    w.spinAngle_ = std::fmod(w.spinAngle_ + w.angularVelocity_ * dt * Mathf::Rad2Deg, 360.0f);

    const Vector3 force = up * load + forward * fx + sideways * fy;
    const Vector3 at = contact + up * w.forceAppPointDistance_;
    // Bullet expects the point relative to the centre of mass.
    body.applyForce(ToBt(force), ToBt(at) - com);
    if (other && other != b.owner && !other->IsKinematic()) other->AddForceAtPosition(-force, contact);

    w.hit_.point = contact;
    w.hit_.normal = n;
    w.hit_.forwardDir = forward;
    w.hit_.sidewaysDir = sideways;
    // This is the suspension load without the tyre forces, and the slips are those measured before
    // the forces acted.
    w.hit_.force = load;
    w.hit_.forwardSlip = forwardSlip;
    w.hit_.sidewaysSlip = sidewaysSlip;
    w.hit_.collider = ground.collider;
}

}  // namespace engine
