#pragma once

#include "engine/core/Component.h"

namespace DunorGame::Enemy {

// A trigger in front of a quiet NPC: anything standing in it blocks the NPC until a second after the
// last contact.
class DummyNPCSensor : public engine::Behaviour {
  public:
    void OnTriggerStay(engine::Collider* other) override;
    void Update() override;

    bool CanMove() const { return counter <= 0; }

    static void Register(engine::TypeRegistry& registry);

  private:
    // Seconds of blocking left.
    float counter = 0;
};

}  // namespace DunorGame::Enemy
