/*
 * Gathers the NPC type registrations behind one call: each status, link and ragdoll class adds
 * itself to the shared registry through its own static Register, and the controller types follow
 * through a function of their own.
 */
#include "game/npc/NpcTypes.h"

#include "engine/core/Reflect.h"
#include "game/npc/controllers/NpcControllerTypes.h"
#include "game/npc/ragdoll/RagdollDrowning.h"
#include "game/npc/ragdoll/RagdollMark.h"
#include "game/npc/ragdoll/RagdollStatus.h"
#include "game/npc/status/BaseStatusNPC.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/npc/status/SpecificNPCLinks.h"

namespace DunorGame {

void RegisterNpcTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    Enemy::BaseStatusNPC::Register(r);
    Enemy::HumanoidStatusNPC::Register(r);
    Enemy::SpecificNPCLinks::Register(r);
    Enemy::RagdollMark::Register(r);
    Enemy::RagdollStatus::Register(r);
    Enemy::RagdollWakeUper::Register(r);
    Enemy::RagdollDrowning::Register(r);
    RegisterNpcControllerTypes();
}

}  // namespace DunorGame
