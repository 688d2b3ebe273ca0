/*
 * Casts the stretch a body covered since the last physics step and reacts to what lies on it.
 * Start caches the components and derives the stopping distance from the collider's smallest
 * extent. FixedUpdate casts while the character is off the ground, then stores the position and
 * time from which the next step measures. OnEnable renews that pair, so time spent switched off is
 * not taken for travel.
 */
#include "game/characters/player/DontGoThroughThings.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/animation/AnimationController.h"

namespace DunorGame::Character {

using engine::Vector3;

void DontGoThroughThings::Start() {
    offset = Vector3(0, 1, 0);
    rigidbody = GetComponent<engine::Rigidbody>();
    collider = GetComponent<engine::Collider>();
    animationController = GetComponent<CharacterController::AnimationController>();
    if (engine::Rigidbody* body = rigidbody.Get()) previousPosition = body->Position() + offset;
    if (const engine::Collider* c = collider.Get()) {
        const Vector3 e = c->GetBounds().extents;
        minimumExtent = std::min({e.x, e.y, e.z});
    }
    // Smallest extent 0.3 with skinWidth 0.1 gives 0.27, the gap left between the stopped chest
    // point and the wall. Without a collider it is 0.
    partialExtent = minimumExtent * (1 - skinWidth);
    previousTime = engine::Time::FixedTime();
}

void DontGoThroughThings::OnEnable() {
    // Until Start has filled the reference this does nothing, and Start takes the first position
    // itself.
    if (engine::Rigidbody* body = rigidbody.Get()) {
        previousPosition = body->Position() + offset;
        previousTime = engine::Time::FixedTime();
    }
}

void DontGoThroughThings::FixedUpdate() {
    engine::Rigidbody* body = rigidbody.Get();
    if (!body) return;
    const CharacterController::AnimationController* controller = animationController.Get();
    // Without an animation controller the body counts as grounded and nothing is cast.
    const bool onGround = !controller || controller->AnimOnGround;
    // A gap of 0.3 seconds or more since the last stored position is not treated as one continuous
    // path.
    if (!onGround && engine::Time::FixedTime() - previousTime < minDeltaTime) {
        const Vector3 m = body->Position() + offset - previousPosition;
        const float length = m.Magnitude();
        engine::RaycastHit hit;
        // The length test comes first, as the direction is divided by it.
        if (length > 0 &&
            engine::Physics::Raycast(previousPosition, m / length, hit, length, layerMask,
                                     engine::QueryTriggerInteraction::Collide, GetTransform())) {
            if (hit.collider->IsTrigger()) {
                // The trigger hears this body as if it had entered it.
                engine::Collider* self = collider.Get();
                engine::GameObject* go = hit.collider->GetGameObject();
                // Loops over a copy, so a handler that adds or removes components does not disturb
                // the iteration.
                for (engine::Component* r : std::vector<engine::Component*>(go->Components()))
                    if (r->HandlesPhysicsMessages())
                        engine::Runtime::SafeCall(r, "OnTriggerEnter", [&] { r->OnTriggerEnter(self); });
            } else {
                // The body stops short of the wall. The cast ran at chest height, so the body's own
                // position is the stop point less that height.
                body->SetPosition(hit.point - (m / length) * partialExtent - offset);
                // The direction is kept and the speed capped: 20 becomes 5, while 4 stays 4.
                const Vector3 v = body->Velocity();
                if (v.Magnitude() > kMaxSpeedAfterStop)
                    body->SetVelocity(v.Normalized() * kMaxSpeedAfterStop);
                previousTime = engine::Time::FixedTime();
            }
        }
    }
    // Stored on grounded steps too, so the first cast after take-off starts at the last step's
    // position. After a stop it is the corrected position that is stored.
    previousTime = engine::Time::FixedTime();
    previousPosition = body->Position() + offset;
}

void DontGoThroughThings::Register(engine::TypeRegistry& r) {
    r.Type<DontGoThroughThings>("DunorGame.Character.DontGoThroughThings")
        .Base<engine::Behaviour>()
        .Field("layerMask", &DontGoThroughThings::layerMask)
        .Field("skinWidth", &DontGoThroughThings::skinWidth)
        .Field("sendTriggerMessage", &DontGoThroughThings::sendTriggerMessage);
}

}  // namespace DunorGame::Character
