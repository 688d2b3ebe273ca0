/*
 * Keeps the combat brain's target list in step with a trigger volume. A collider that enters or
 * leaves is traced to its hit entity, which is then offered to the brain or withdrawn from it.
 * Colliders without an entity are ignored, as is everything when no brain is linked.
 */
#include "game/npc/brain/NPCSensor.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/characters/damage/HitEntity.h"
#include "game/npc/brain/SmartHumanoidController.h"

namespace DunorGame::Character {

namespace {

// Searching up the parents lets a collider on a child part stand for the whole body.
HitEntity* EntityOf(engine::Collider* other) {
    return other ? other->GetComponentInParent<HitEntity>() : nullptr;
}

}  // namespace

void NPCSensor::OnTriggerEnter(engine::Collider* other) {
    Enemy::SmartHumanoidController* brain = SmartNpcController.Get();
    if (!brain) return;
    if (HitEntity* entity = EntityOf(other)) brain->AddTarget(entity);
}

void NPCSensor::OnTriggerExit(engine::Collider* other) {
    Enemy::SmartHumanoidController* brain = SmartNpcController.Get();
    if (!brain) return;
    if (HitEntity* entity = EntityOf(other)) brain->RemoveTarget(entity);
}

void NPCSensor::Register(engine::TypeRegistry& r) {
    r.Type<NPCSensor>("DunorGame.Character.NPCSensor")
        .Base<engine::Behaviour>()
        .Field("SmartNpcController", &NPCSensor::SmartNpcController);
}

}  // namespace DunorGame::Character
