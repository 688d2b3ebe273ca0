#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace DunorGame::Enemy {
class SmartHumanoidController;
}

namespace DunorGame::Character {

// The combat brain's sight trigger: what enters it becomes a possible target, what leaves it is
// forgotten (the brain keeps its list while it flees).
class NPCSensor : public engine::Behaviour {
  public:
    engine::Ref<Enemy::SmartHumanoidController> SmartNpcController;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Character
