#pragma once

#include "engine/core/Component.h"

namespace DunorGame::GlobalComponent {

// Added beside a box ambient zone's trigger; its stay handler is empty on purpose.
class ActivateOnTriggerStayHack : public engine::Behaviour {
  public:
    void OnTriggerStay(engine::Collider* other) override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent
