/*
 * Reports contact beside the NPC's body to its combat brain. Each callback raises the brain's flag
 * for this trigger's side, without looking at what the collider belongs to.
 */
#include "game/npc/brain/SmartHumanoidCollisionTrigger.h"

#include "engine/core/Reflect.h"
#include "game/npc/brain/SmartHumanoidController.h"

namespace DunorGame::Enemy {

// Stay is used and not enter, because a cleared flag has to be raised again while the obstacle is
// still there. Several colliders at once only set the same flag.
void SmartHumanoidCollisionTrigger::OnTriggerStay(engine::Collider*) {
    if (SmartHumanoidController* brain = HumanoidController.Get()) brain->UpdateSensorInfo(SensorType);
}

void SmartHumanoidCollisionTrigger::Register(engine::TypeRegistry& r) {
    r.Enum<HumanoidSensorType>("DunorGame.Enemy.SmartHumanoidCollisionTrigger.HumanoidSensorType",
                               {{"Front", HumanoidSensorType::Front},
                                {"Right", HumanoidSensorType::Right},
                                {"Left", HumanoidSensorType::Left}});
    r.Type<SmartHumanoidCollisionTrigger>("DunorGame.Enemy.SmartHumanoidCollisionTrigger")
        .Base<engine::Behaviour>()
        .Field("SensorType", &SmartHumanoidCollisionTrigger::SensorType)
        .Field("HumanoidController", &SmartHumanoidCollisionTrigger::HumanoidController);
}

}  // namespace DunorGame::Enemy
