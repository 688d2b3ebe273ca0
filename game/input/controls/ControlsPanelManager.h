#pragma once

#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/input/controls/ControlPanel.h"
#include "game/input/controls/ControlsType.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine
namespace DunorGame::GlobalComponent {
class MenuPanelManager;
}

namespace DunorGame::InputSystem {

// Keeps one ControlPanel per ControlsType among its children and shows exactly one of them through
// the menu panel manager on the same object.
class ControlsPanelManager : public engine::Behaviour {
  public:
    static constexpr const char* kPath = "UI/Canvas/Game/Controls";

    // The recorded manager, else the one at kPath; null (with an error logged) when neither exists.
    static ControlsPanelManager* Instance();

    void SwitchPanel(ControlsType type);
    void SwitchSubPanel(ControlsType type, int index);
    void SetUpPanels();
    // Null for a type without a panel.
    engine::Transform* GetControlPanel(ControlsType type);

    ControlPanel* activePanel() const { return activePanel_.Get(); }
    const std::map<ControlsType, engine::Ref<ControlPanel>>& panels() const { return panels_; }

    void Awake() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    DunorGame::GlobalComponent::MenuPanelManager* panelManager();

    engine::Ref<ControlPanel> activePanel_;
    std::map<ControlsType, engine::Ref<ControlPanel>> panels_;
    engine::Ref<DunorGame::GlobalComponent::MenuPanelManager> panelManager_;
};

// Clicks the UI button on its object when the virtual button InputButtonName goes down, so a key
// press or a widget presses the HUD button.
class InputButton : public engine::Behaviour {
  public:
    std::string InputButtonName;

    void Update() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Ref<engine::Button> button_;
};

}  // namespace DunorGame::InputSystem
