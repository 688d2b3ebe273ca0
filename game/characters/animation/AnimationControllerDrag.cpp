// The rope's drag: what the rope caught is yanked toward the player once the drag delay has passed.
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/characters/animation/AnimationController.h"
#include "game/characters/human/Human.h"
#include "game/characters/player/Player.h"
#include "game/core/props/PseudoDynamicObject.h"
#include "game/npc/base/BaseNPC.h"
#include "game/npc/brain/SmartHumanoidController.h"
#include "game/npc/ragdoll/RagdollWakeUper.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/vehicles/drivable/DrivableVehicle.h"

namespace DunorGame::Character::CharacterController {

using engine::Vector3;

namespace {
constexpr int kMaxHipsSearch = 20;

engine::Transform* FindHipsAbove(engine::Transform* from) {
    engine::Transform* t = from;
    for (int i = 0; t && i < kMaxHipsSearch; ++i) {
        if (t->GetGameObject()->GetName() == "hips") return t;
        if (!t->Parent()) break;
        t = t->Parent();
    }
    return t && t->GetGameObject()->GetName() == "hips" ? t : nullptr;
}
}  // namespace

void AnimationController::Push(engine::Rigidbody* r, float directionMultiplier, float upMultiplier,
                               const Vector3& offset) {
    if (!r) return;
    r->SetVelocity(Vector3::Zero());
    const Vector3 change = Vector3::Up() * (dragVerticalSpeedComponent * upMultiplier) -
                           targetDirection() * (ForceScale(targetDistance()) * directionMultiplier);
    r->AddForceAtPosition(change, r->Position() + offset, engine::ForceMode::VelocityChange);
}

void AnimationController::TurnOnPlayer(Enemy::BaseNPC* npc) {
    using Type = Enemy::BaseNPC::NPCControllerType;
    // Changing to a type without a controller would throw and leave the NPC with none: one without a
    // combat brain keeps its quiet one and only falls.
    if (!npc || !npc->HasController(Type::Smart)) return;
    Enemy::BaseControllerNPC* controller = nullptr;
    npc->ChangeController(Type::Smart, controller);
    auto* brain = dynamic_cast<Enemy::SmartHumanoidController*>(controller);
    if (!brain) return;
    // It gets up fighting whoever pulled it down.
    if (Character::Player* puller = player.Get()) brain->AddTarget(puller);
    brain->IsAgressive = true;
}

void AnimationController::Drag() {
    if (engine::Time::GameTime() - startTime < dragDelay) return;
    if (rope) rope->Decrease();
    ropeState = RopeShootState::Default;
    SetRopeActive(false);
    // The caught thing may have gone back to its pool during the delay.
    engine::Transform* caught = targetTransform_.Get();
    if (!caught) return;
    engine::GameObject* go = caught->GetGameObject();
    // A rope caught on a body part (a robot's head) is caught on the character the part belongs to.
    if (auto* entity = go->GetComponent<HitEntity>())
        if (HitEntity* owner = entity->HitOwner(); owner && owner != entity) go = owner->GetGameObject();

    if (auto* prop = go->GetComponent<GlobalComponent::PseudoDynamicObject>()) {
        prop->ReplaceOnDynamic(Vector3::Zero(), Vector3::Zero());
        engine::Rigidbody* body = prop->OwnRigidbody();
        if (!body) body = go->GetComponent<engine::Rigidbody>();
        if (body) {
            const Vector3 change =
                Vector3::Up() * dragVerticalSpeedComponent - targetDirection() * ForceScale(targetDistance());
            body->AddForceAtPosition(change, target.point, engine::ForceMode::VelocityChange);
        }
        return;
    }
    if (auto* human = go->GetComponent<Human>()) {
        engine::GameObject* ragdoll = nullptr;
        human->ReplaceOnRagdoll(true, ragdoll, false);
        // A transformer, or a human without a ragdoll template, gives nothing to pull.
        if (ragdoll) Push(ragdoll->GetComponentInChildren<engine::Rigidbody>(), 6, 6, Vector3::Zero());
        return;
    }
    if (auto* npc = go->GetComponent<Enemy::HumanoidStatusNPC>()) {
        if (!npc->Ragdollable) return;
        TurnOnPlayer(go->GetComponent<Enemy::BaseNPC>());
        engine::GameObject* ragdoll = nullptr;
        try {
            npc->ReplaceOnRagdoll(true, ragdoll);
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("Rope drag: ") + e.what(), this);
            return;
        }
        if (engine::Transform* hips = npc->GetRagdollHips())
            Push(hips->GetGameObject()->GetComponent<engine::Rigidbody>(), 6, 6, Vector3::Zero());
        return;
    }
    engine::Rigidbody* parentBody = go->GetComponentInParent<engine::Rigidbody>();
    engine::Rigidbody* ownBody = go->GetComponent<engine::Rigidbody>();
    if (ownBody && go->Layer() != engine::Layers::NameToLayer("SmallDynamic")) ownBody = nullptr;
    if (ownBody) {
        engine::Rigidbody* body = ownBody;
        Vector3 offset = Vector3::Zero();
        if (engine::Transform* hips = FindHipsAbove(caught)) {
            offset = hips->Position() - caught->Position();
            if (engine::Rigidbody* hipsBody = hips->GetGameObject()->GetComponent<engine::Rigidbody>()) {
                // A ragdoll that was getting up lies down again under the pull.
                if (auto* wake = hips->GetGameObject()->GetComponentInChildren<Enemy::RagdollWakeUper>())
                    if (wake->CurrentState != Enemy::RagdollState::Ragdolled)
                        wake->CurrentState = Enemy::RagdollState::Ragdolled;
                body = hipsBody;
            }
        }
        Push(body, 6, 6, offset);
        return;
    }
    if (parentBody) {
        engine::GameObject* owner = parentBody->GetGameObject();
        if (auto* vehicle = owner->GetComponent<Vehicle::DrivableVehicle>()) {
            if (vehicle->GetVehicleType() == Vehicle::VehicleType::Car) {
                for (engine::WheelCollider* wheel : owner->GetComponentsInChildren<engine::WheelCollider>())
                    wheel->SetBrakeTorque(0);
            } else if (vehicle->GetVehicleType() == Vehicle::VehicleType::Motorbike &&
                       vehicle->CurrentDriver) {
                // A ridden bike is held upright by its constraints; pulled, it falls over.
                if (engine::Rigidbody* main = vehicle->MainRigidbody())
                    main->SetConstraints(engine::RigidbodyConstraints::None);
            }
        }
        Push(parentBody, 1.5f, 1, movingTargetOffset);
    }
}

}  // namespace DunorGame::Character::CharacterController
