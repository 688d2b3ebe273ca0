#include "game/core/props/PseudoDynamicObject.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

namespace DunorGame::GlobalComponent {

void PseudoDynamicObject::Awake() {
    initialPosition_ = GetTransform()->Position();
    initialRotation_ = GetTransform()->Rotation();
    // A body cannot use a triangle mesh.
    if (auto* mesh = GetComponent<engine::MeshCollider>()) mesh->SetConvex(true);
}

// Reached by name so that props need not link the animation module.
void PseudoDynamicObject::SetAnimationEnabled(bool enabled) {
    static const engine::TypeInfo* animation = engine::TypeRegistry::FindByName("Engine.Animation");
    if (!animation) return;
    if (engine::Component* c = GetGameObject()->GetComponent(*animation)) c->SetEnabled(enabled);
}

void PseudoDynamicObject::OnCollisionEnter(const engine::Collision& collision) {
    if (alreadyDynamic_ || !collision.rigidbody) return;
    const float impulse = collision.impulse.Magnitude();
    if (IsDebug) engine::Log::Info(engine::Format("PDO collision impule = {0}", impulse), this);
    if (impulse < StayImpulse) return;
    // The striker keeps the speed it had before the impact instead of losing it to the prop.
    collision.rigidbody->SetVelocity(collision.relativeVelocity);
    ReplaceOnDynamic(engine::Vector3::Zero(), engine::Vector3::Zero());
}

void PseudoDynamicObject::ReplaceOnDynamic(const engine::Vector3& force, const engine::Vector3& direction) {
    if (isAnimated) SetAnimationEnabled(false);
    if (!alreadyDynamic_) {
        alreadyDynamic_ = true;
        // A second body cannot be added to an object that has one already.
        if (!GetComponent<engine::Rigidbody>())
            ownRigidbody_ = GetGameObject()->AddComponent<engine::Rigidbody>();
        engine::Rigidbody* body = ownRigidbody_.Get();
        if (!body) return;
        body->SetMass(static_cast<float>(BodyMass));
    }
    engine::Rigidbody* body = ownRigidbody_.Get();
    if (!body) return;
    body->AddForce(force, engine::ForceMode::Impulse);
    body->AddTorque(direction, engine::ForceMode::Impulse);
}

void PseudoDynamicObject::FixedUpdate() {
    engine::Rigidbody* body = ownRigidbody_.Get();
    if (!alreadyDynamic_ || !body) return;
    const engine::Vector3 v = body->Velocity();
    const float speed = v.Magnitude();
    if (speed > MaxVelocity) body->SetVelocity(v * (MaxVelocity / speed));
}

void PseudoDynamicObject::OnDisable() {
    // Disabling the component alone, with the object still in the scene, changes nothing.
    if (GetGameObject()->ActiveInHierarchy()) return;
    engine::Rigidbody* body = ownRigidbody_.Get();
    if (!body) return;
    engine::Destroy(body);
    ownRigidbody_.Reset();
    alreadyDynamic_ = false;
    GetTransform()->SetPositionAndRotation(initialPosition_, initialRotation_);
    if (isAnimated) SetAnimationEnabled(true);
}

void PseudoDynamicObject::Register(engine::TypeRegistry& r) {
    r.Type<PseudoDynamicObject>("DunorGame.GlobalComponent.PseudoDynamicObject")
        .Base<engine::Behaviour>()
        .Field("BodyMass", &PseudoDynamicObject::BodyMass)
        .Field("StayImpulse", &PseudoDynamicObject::StayImpulse)
        .Field("MaxVelocity", &PseudoDynamicObject::MaxVelocity)
        .Field("isAnimated", &PseudoDynamicObject::isAnimated)
        .Field("IsDebug", &PseudoDynamicObject::IsDebug);
}

}  // namespace DunorGame::GlobalComponent
