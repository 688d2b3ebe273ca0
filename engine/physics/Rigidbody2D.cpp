/*
 * Mirrors a 2D body's settings and motion into a Box2D body that exists only part of the time.
 * While state_->body is null, velocities are kept in Body2DState and the pose is read from the
 * transform; once it exists, Box2D's values are the ones returned. Settings are stored in the
 * component and announced to the current Physics2DWorld. Callers use degrees and Box2D uses
 * radians, so angles are converted at this border.
 */
#include "engine/physics/Rigidbody2D.h"
#include "engine/core/Mathf.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/internal/Physics2DWorld.h"

namespace engine {

namespace {

void Changed(Rigidbody2D& rb) {
    if (Physics2DWorld* w = Physics2DWorld::Current()) w->BodyChanged(rb);
}
}  // namespace

Rigidbody2D::Rigidbody2D() : state_(std::make_unique<Body2DState>(*this)) {}

Rigidbody2D::~Rigidbody2D() {
    if (state_->registered)
        if (Physics2DWorld* w = Physics2DWorld::Current()) w->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (bodyType_ == type) return;
    bodyType_ = type;
    Changed(*this);
}

// Raises the mass to at least 1e-4, so the division in AddForce stays defined. Only a flag is set
// here; BodyChanged is not called.
void Rigidbody2D::SetMass(float mass) {
    mass_ = std::max(mass, 1e-4f);
    state_->massDirty = true;
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    Changed(*this);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    Changed(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    Changed(*this);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
    constraints_ = constraints;
    Changed(*this);
}

bool Rigidbody2D::FreezeRotation() const {
    return (static_cast<uint32_t>(constraints_) &
            static_cast<uint32_t>(RigidbodyConstraints2D::FreezeRotation)) != 0;
}

// Touches only the rotation bit: FreezePositionX (1) becomes 5 when frozen and 1 again when
// released.
void Rigidbody2D::SetFreezeRotation(bool freeze) {
    const uint32_t bit = static_cast<uint32_t>(RigidbodyConstraints2D::FreezeRotation);
    const uint32_t now = static_cast<uint32_t>(constraints_);
    SetConstraints(static_cast<RigidbodyConstraints2D>(freeze ? now | bit : now & ~bit));
}

Vector2 Rigidbody2D::Velocity() const {
    const b2Body* b = state_->body;
    return b ? Vector2{b->GetLinearVelocity().x, b->GetLinearVelocity().y} : state_->velocity;
}

// Stored as well as applied, so a velocity set while there is no Box2D body is still readable.
void Rigidbody2D::SetVelocity(const Vector2& velocity) {
    state_->velocity = velocity;
    if (b2Body* b = state_->body) b->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::AngularVelocity() const {
    const b2Body* b = state_->body;
    return b ? b->GetAngularVelocity() * Mathf::Rad2Deg : state_->angularVelocity;
}

// The stored copy stays in degrees and only Box2D gets radians: 180 becomes about 3.14.
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    state_->angularVelocity = degreesPerSecond;
    if (b2Body* b = state_->body) b->SetAngularVelocity(degreesPerSecond / Mathf::Rad2Deg);
}

Vector2 Rigidbody2D::Position() const {
    const b2Body* b = state_->body;
    return b ? Vector2{b->GetPosition().x, b->GetPosition().y} : Vector2(GetTransform()->Position());
}

float Rigidbody2D::Rotation() const {
    const b2Body* b = state_->body;
    return b ? b->GetAngle() * Mathf::Rad2Deg : GetTransform()->EulerAngles().z;
}

// With no move pending, the current angle is taken as the target so that the body does not turn.
// If MoveRotation came first, its angle is kept. targetAngle is in radians, unlike the stored
// angular velocity.
void Rigidbody2D::MovePosition(const Vector2& position) {
    Body2DState& s = *state_;
    if (!s.moveTarget) s.targetAngle = Rotation() / Mathf::Rad2Deg;
    s.target = b2Vec2(position.x, position.y);
    s.moveTarget = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
    Body2DState& s = *state_;
    if (!s.moveTarget) s.target = b2Vec2(Position().x, Position().y);
    s.targetAngle = degrees / Mathf::Rad2Deg;
    s.moveTarget = true;
}

void Rigidbody2D::AddForce(const Vector2& force, ForceMode2D mode) {
    b2Body* b = state_->body;
    // Without a body an impulse can still be booked as a velocity change: 6 on a mass of 2 adds 3.
    // A continuous force needs a step to act over and is dropped.
    if (!b) {
        if (mode == ForceMode2D::Impulse) state_->velocity += force / mass_;
        return;
    }
    if (mode == ForceMode2D::Force)
        b->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    else
        b->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    b2Body* b = state_->body;
    // Unlike AddForce, both modes are dropped here when there is no body.
    if (!b) return;
    if (mode == ForceMode2D::Force)
        b->ApplyTorque(torque, true);
    else
        b->ApplyAngularImpulse(torque, true);
}

// A body that is not in Box2D counts as awake.
bool Rigidbody2D::IsSleeping() const {
    return state_->body && !state_->body->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (state_->body) state_->body->SetAwake(true);
}

// Box2D also clears the velocity and the gathered forces of a body put to sleep, so a later
// WakeUp() does not resume the old motion.
void Rigidbody2D::Sleep() {
    if (state_->body) state_->body->SetAwake(false);
}

void Rigidbody2D::OnEnable() {
    if (Physics2DWorld* w = Physics2DWorld::Current()) w->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (Physics2DWorld* w = Physics2DWorld::Current()) w->RemoveBody(*this);
}

void Rigidbody2D::OnTransformParentChanged() {
    if (Physics2DWorld* w = Physics2DWorld::Current()) w->HierarchyChanged(*GetGameObject());
}

}  // namespace engine
