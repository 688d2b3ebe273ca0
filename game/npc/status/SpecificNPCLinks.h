#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace DunorGame::Enemy {

class WeaponForSmartHumanoidNPC;

enum class ActionType { Coward = 0, Neutral = 1, Agressive = 2 };

// The links into an NPC's model that its controllers need.
class SpecificNPCLinks : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Hips;
    engine::Ref<engine::GameObject> Head;
    engine::Ref<engine::GameObject> LeftHand;
    engine::Ref<engine::GameObject> RightHand;
    std::vector<engine::Ref<engine::Collider>> ModelColliders;
    // The weapon case template the combat brain fits to the hands.
    engine::Ref<WeaponForSmartHumanoidNPC> UsingWeapons;
    ActionType SmartActionType = ActionType::Neutral;
    // Seconds.
    float SmartSprintTime = 2;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Enemy
