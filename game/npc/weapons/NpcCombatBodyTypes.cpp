/*
 * Enters the types of a combat NPC's body into the shared registry, each through its own Register.
 * The shooting hook goes before the melee hook and brings in the base that both name.
 */
#include "game/npc/weapons/NpcCombatBodyTypes.h"

#include "engine/core/Reflect.h"
#include "game/npc/animation/SmartHumanoidAnimationController.h"
#include "game/npc/weapons/NPCWeaponHooks.h"
#include "game/npc/weapons/SmartHumanoidWeaponController.h"
#include "game/npc/weapons/WeaponForSmartHumanoidNPC.h"

namespace DunorGame {

void RegisterNpcCombatBodyTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    Enemy::SmartHumanoidAnimationController::Register(r);
    Enemy::WeaponForSmartHumanoidNPC::Register(r);
    Enemy::SmartHumanoidWeaponController::Register(r);
    Enemy::NPCShootingAssistant::Register(r);
    Enemy::NPCMeleeHitAssistant::Register(r);
}

}  // namespace DunorGame
