#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace DunorGame::GlobalComponent {

// Holds the upgrade panels of its screen for scene data; nothing reads them.
class UISetUpHelper : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> Panels;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent
