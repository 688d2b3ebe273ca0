#include "game/npc/NpcTypes.h"

#include "engine/core/Reflect.h"
#include "game/npc/ragdoll/RagdollDrowning.h"
#include "game/npc/ragdoll/RagdollStatus.h"
#include "game/npc/status/BaseStatusNPC.h"

namespace DunorGame {

void RegisterNpcTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    Enemy::BaseStatusNPC::Register(r);
    Enemy::RagdollStatus::Register(r);
    Enemy::RagdollWakeUper::Register(r);
    Enemy::RagdollDrowning::Register(r);
}

}  // namespace DunorGame
