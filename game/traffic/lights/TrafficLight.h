#pragma once

#include "engine/core/Component.h"

namespace DunorGame::Traffic {

// A traffic light of the city; the stash switches its object with its sector.
class TrafficLight : public engine::Behaviour {
  public:
    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Traffic
