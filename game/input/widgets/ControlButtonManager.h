#pragma once

#include <string>

#include "engine/core/Component.h"

namespace DunorGame::InputSystem {

// One virtual axis that pedal buttons set through their press and release events.
class ControlButtonManager : public engine::Behaviour {
  public:
    std::string AxisName = "Vertical";

    void OnEnable() override;
    void OnDisable() override;
    void SetAxis(float value);

    static void Register(engine::TypeRegistry& registry);

  private:
    std::string registered_;
};

}  // namespace DunorGame::InputSystem
