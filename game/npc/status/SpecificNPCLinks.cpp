/*
 * Describes the NPC's links to its body parts, colliders and weapons, along with its behaviour
 * settings, to the type registry, so that the engine can reach these fields by name.
 */
#include "game/npc/status/SpecificNPCLinks.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/npc/weapons/WeaponForSmartHumanoidNPC.h"

namespace DunorGame::Enemy {

void SpecificNPCLinks::Register(engine::TypeRegistry& r) {
    // The strings are separate from the C++ names: renaming an enumerator does not change the name
    // it is registered under, unusual spelling included.
    r.Enum<ActionType>("DunorGame.Enemy.ActionType", {{"Coward", ActionType::Coward},
                                                      {"Neutral", ActionType::Neutral},
                                                      {"Agressive", ActionType::Agressive}});
    r.Type<SpecificNPCLinks>("DunorGame.Enemy.SpecificNPCLinks")
        .Base<engine::Behaviour>()
        .Field("Hips", &SpecificNPCLinks::Hips)
        .Field("Head", &SpecificNPCLinks::Head)
        .Field("LeftHand", &SpecificNPCLinks::LeftHand)
        .Field("RightHand", &SpecificNPCLinks::RightHand)
        .Field("ModelColliders", &SpecificNPCLinks::ModelColliders)
        .Field("UsingWeapons", &SpecificNPCLinks::UsingWeapons)
        .Field("SmartActionType", &SpecificNPCLinks::SmartActionType)
        .Field("SmartSprintTime", &SpecificNPCLinks::SmartSprintTime);
}

}  // namespace DunorGame::Enemy
