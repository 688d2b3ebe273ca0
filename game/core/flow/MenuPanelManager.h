#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace DunorGame::GlobalComponent {

// Keeps exactly one panel of a screen shown. A panel is known by its Animator; showing it activates
// the animator's object. An active and enabled AudioSource on this object is the panel sound.
class MenuPanelManager : public engine::Behaviour {
  public:
    static constexpr const char* AnimKey = "Open";

    // Opened before the first frame unless a panel has been opened already.
    engine::Ref<engine::Animator> FirstOpen;

    void OpenPanel(engine::Animator* panelAnimator);
    // The current panel goes back to FirstOpen; any other panel is opened.
    void SwitchPanel(engine::Animator* switchPanel);
    engine::Animator* GetCurrentPanel() const;
    // The reset of saves: the system settings stay.
    void ResetSaves();
    void ExitApplication();

    void Start() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    void PlayPanelSound() const;

    engine::Ref<engine::Animator> currentPanelAnimator_;
};

}  // namespace DunorGame::GlobalComponent
