#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace DunorGame::Enemy {

class BaseNPC;

// The behaviour of an NPC, a pooled object that runs as a child of the NPC it drives. One runs at a
// time; the NPC swaps them as its situation changes.
class BaseControllerNPC : public engine::Behaviour {
  public:
    // May be empty: the NPC's animator then keeps its controller.
    engine::Ref<engine::Animator> AnimatorWithController;
    bool IsInited = false;
    engine::Ref<BaseNPC> CurrentControlledNpc;

    virtual void Init(BaseNPC* controlledNPC);
    virtual void DeInit();
    // The per-frame step; the base has none.
    void Update() override {}

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Enemy
