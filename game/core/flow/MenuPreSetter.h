#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace DunorGame::GlobalComponent {

class MenuPanelManager;

// Prepares the menu when it is created: normal time again, and the level list first when the
// previous scene asked for it.
class MenuPreSetter : public engine::Behaviour {
  public:
    engine::Ref<DunorGame::GlobalComponent::MenuPanelManager> MenuPanelManager;
    engine::Ref<engine::Animator> LevelsPanel;

    void Awake() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent
