/*
 * Pushes a drowned body's hips toward the water height on each physics step and damps their drift
 * and spin. Init must run first: until then, after a disable, or without a hips body, the step
 * does nothing.
 */
#include "game/npc/ragdoll/RagdollDrowning.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace DunorGame::Enemy {

void RagdollDrowning::Init(engine::Transform* hipsTransform, float hight) {
    waterHight = hight;
    isInit = true;
    hips = hipsTransform ? hipsTransform->GetGameObject()->GetComponent<engine::Rigidbody>() : nullptr;
    if (engine::Rigidbody* body = hips.Get()) body->SetVelocity(engine::Vector3::Zero());
}

void RagdollDrowning::FixedUpdate() {
    engine::Rigidbody* body = hips.Get();
    if (!isInit || !body) return;
    engine::Transform* t = body->GetTransform();
    engine::Vector3 p = t->Position();
    // The push grows with depth: with water at 10 and hips at 9 it is 200 * (10 - 9 + 0.5) = 300
    // upward. Above 10.5 it turns downward.
    body->AddForce(engine::Vector3::Up() * FloatingForce * (waterHight - p.y + Yofset));
    engine::Vector3 v = body->Velocity();
    v.x = std::clamp(v.x, -ClampVelocity, ClampVelocity);
    v.z = std::clamp(v.z, -ClampVelocity, ClampVelocity);
    body->SetVelocity(v);
    engine::Vector3 w = body->AngularVelocity();
    body->SetAngularVelocity({w.x, 0, w.z});
    const float k = std::clamp(engine::Time::FixedDeltaTime(), 0.0f, 1.0f);
    p.y += (waterHight - p.y) * k;
    t->SetPosition(p);
}

void RagdollDrowning::Register(engine::TypeRegistry& r) {
    r.Type<RagdollDrowning>("DunorGame.Enemy.RagdollDrowning").Base<engine::Behaviour>();
}

}  // namespace DunorGame::Enemy
