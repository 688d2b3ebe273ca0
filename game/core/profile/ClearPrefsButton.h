#pragma once

#include "engine/core/Component.h"

namespace DunorGame::GlobalComponent {

// UI hook: erases the whole preference store (consent answers included).
class ClearPrefsButton : public engine::Behaviour {
  public:
    void Click();

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent
