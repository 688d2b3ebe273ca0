/*
 * Connects the NPC code to the engine and to the respawn points. One call registers the types by
 * their reflection and fills the RespawnSeams hooks, through which respawn code can set up an NPC
 * and ask about kills and pick-ups while handling plain engine components. The hooks are assigned
 * by that call, so it has to run before they are used.
 */
#include "game/npc/controllers/NpcControllerTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/characters/damage/HitEntity.h"
#include "game/characters/registry/EntityManager.h"
#include "game/core/respawn/RespawnSeams.h"
#include "game/npc/base/BaseControllerNPC.h"
#include "game/npc/base/BaseNPC.h"
#include "game/npc/base/NPCRootMotion.h"
#include "game/npc/base/TalkingObject.h"
#include "game/npc/brain/SmartHumanoidController.h"
#include "game/npc/controllers/DummyNPCSensor.h"
#include "game/npc/controllers/PedestrianHumanoidController.h"
#include "game/npc/controllers/SimpleHumanoidController.h"
#include "game/npc/parts/BodyPartDamageReciever.h"
#include "game/npc/sidewalks/CitySidewalks.h"
#include "game/progression/pickups/PickUp.h"
#include "game/progression/pickups/PickUpManager.h"

namespace DunorGame {

using GlobalComponent::RespawnSeams;

namespace {

// Puts a respawned NPC under its starting controller and returns the object's HitEntity, or null
// if it has none. An object without a BaseNPC skips the controller part.
engine::Component* SetUpRespawnedEntity(engine::GameObject* object, bool spawnGuardNpc) {
    auto* entity = object->GetComponentInChildren<Character::HitEntity>(true);
    if (auto* npc = object->GetComponent<Enemy::BaseNPC>()) {
        using Type = Enemy::BaseNPC::NPCControllerType;
        npc->QuietControllerType = Type::Simple;
        // A guard point whose NPC lacks a combat brain reports the missing controller.
        Enemy::BaseControllerNPC* running = nullptr;
        npc->ChangeController(spawnGuardNpc ? Type::Smart : Type::Simple, running);
        // The cast gives null for a quiet controller and for a failed change alike, so only a
        // guard that really got its combat brain becomes aggressive.
        if (auto* brain = dynamic_cast<Enemy::SmartHumanoidController*>(running)) brain->IsAgressive = true;
    }
    return entity;
}

}  // namespace

// Within this list a base comes ahead of the types built on it, such as SimpleHumanoidController
// before PedestrianHumanoidController.
void RegisterNpcControllerTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    Enemy::TalkingObject::Register(r);
    Enemy::BaseControllerNPC::Register(r);
    Enemy::BaseNPC::Register(r);
    Enemy::HumanoidNPC::Register(r);
    Enemy::NPCRootMotion::Register(r);
    Enemy::DummyNPCSensor::Register(r);
    Enemy::SimpleHumanoidController::Register(r);
    Enemy::PedestrianHumanoidController::Register(r);
    Enemy::BodyPartDamageReciever::Register(r);
    Enemy::CitySidewalks::Register(r);

    RespawnSeams::SetUpEntity = SetUpRespawnedEntity;
    // A null or a component of another type answers false without reaching the entity registry.
    RespawnSeams::EntityWasKilled = [](engine::Component* c) {
        auto* entity = dynamic_cast<Character::HitEntity*>(c);
        return entity && Character::EntityManager::Instance().EntityWasKilled(entity);
    };
    RespawnSeams::FindPickUp = [](engine::GameObject* object) -> engine::Component* {
        return object->GetComponent<PickUps::PickUp>();
    };
    // Answers false for anything but a pick-up, and asks the manager only about a real one.
    RespawnSeams::PickupWasTaked = [](engine::Component* c) {
        auto* pickUp = dynamic_cast<PickUps::PickUp*>(c);
        return pickUp && PickUps::PickUpManager::Instance()->PickupWasTaked(pickUp);
    };
}

}  // namespace DunorGame
