#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace DunorGame::GlobalComponent {

// The device's back key (Escape) clicks the button on this object, as a tap would.
class BackButton : public engine::Behaviour {
  public:
    // Shared by every back button of every scene; trainings and the mission-complete panel clear it.
    static inline bool BackButtonsActive = true;
    static void ChangeBackButtonsStatus(bool active) { BackButtonsActive = active; }

    void Awake() override;
    void Update() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Ref<engine::Button> button_;
};

}  // namespace DunorGame::GlobalComponent
