#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace DunorGame::Enemy {

class SmartHumanoidController;

// One of the three small triggers round a combat NPC's body: while something stands in it, the brain
// sidesteps away from that side.
class SmartHumanoidCollisionTrigger : public engine::Behaviour {
  public:
    enum class HumanoidSensorType { Front = 0, Right = 1, Left = 2 };

    HumanoidSensorType SensorType = HumanoidSensorType::Front;
    engine::Ref<SmartHumanoidController> HumanoidController;

    // Once per physics step and pair; the brain clears the flags after each move.
    void OnTriggerStay(engine::Collider* other) override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Enemy
