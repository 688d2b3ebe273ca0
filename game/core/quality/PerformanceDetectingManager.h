#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace DunorGame::GlobalComponent {

class MenuPanelManager;

// In the menu: until the device has been measured, hands over to the detection scene through the
// LoadSceneController on its own object, with the menu's first panel hidden.
class PerformanceDetectingManager : public engine::Behaviour {
  public:
    engine::Ref<DunorGame::GlobalComponent::MenuPanelManager> MenuPanelManager;

    void Start() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent
