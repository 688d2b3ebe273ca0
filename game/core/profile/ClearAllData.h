#pragma once

#include "engine/core/Component.h"

namespace DunorGame::GlobalComponent {

// UI hook: erases the whole preference store (consent answers included).
class ClearAllData : public engine::Behaviour {
  public:
    static void ClearAll();

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent
