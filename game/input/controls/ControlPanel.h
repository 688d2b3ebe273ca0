#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/input/controls/ControlsType.h"

namespace engine {
class Animator;
}

namespace DunorGame::InputSystem {

// One on-screen control set. Opening turns its widgets on and closing turns them off, so that a
// hidden set never feeds the virtual axes. The panel's animator is its identity for the menu panel
// manager that shows it.
class ControlPanel : public engine::Behaviour {
  public:
    DunorGame::InputSystem::ControlsType ControlsType = DunorGame::InputSystem::ControlsType::None;

    virtual void OnOpen() {}
    virtual void OnClose() {}

    engine::Animator* panelAnimator();

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Ref<engine::Animator> panelAnimator_;
};

// A panel that belongs to a SubPanelsController rather than to the panel manager.
class SubPanel : public ControlPanel {
  public:
    static void Register(engine::TypeRegistry& registry);
};

// A panel made of sub-panels of which one is shown (on foot and super flight, for the character).
class SubPanelsController : public ControlPanel {
  public:
    std::vector<engine::Ref<engine::GameObject>> ControlPanels;
    int currentPanelIndex = 0;

    using ControlPanel::OnOpen;
    void OnOpen(DunorGame::InputSystem::ControlsType) {}
    void OnOpen(int index);

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::InputSystem
