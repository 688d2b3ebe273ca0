/*
 * Adds the combat controller, its body triggers and its sight sensor to the one shared type
 * registry in a single call.
 */
#include "game/npc/brain/NpcBrainTypes.h"

#include "engine/core/Reflect.h"
#include "game/npc/brain/NPCSensor.h"
#include "game/npc/brain/SmartHumanoidCollisionTrigger.h"
#include "game/npc/brain/SmartHumanoidController.h"

namespace DunorGame {

void RegisterNpcBrainTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    Enemy::SmartHumanoidController::Register(r);
    Enemy::SmartHumanoidCollisionTrigger::Register(r);
    Character::NPCSensor::Register(r);
}

}  // namespace DunorGame
