/*
 * Switches between panels by deactivating the current one's object and activating the next, then
 * plays a sound. Start opens FirstOpen; afterwards OpenPanel and SwitchPanel move
 * currentPanelAnimator_ along with what is shown. Panels activated elsewhere are not known here
 * and are not hidden.
 */
#include "game/core/flow/MenuPanelManager.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"
#include "engine/data/Device.h"
#include "game/core/profile/BaseProfile.h"

namespace DunorGame::GlobalComponent {

namespace {

// Accepts null because there is no current panel before the first one is opened.
void Show(engine::Animator* panel, bool visible) {
    if (panel) panel->GetGameObject()->SetActive(visible);
}

}  // namespace

engine::Animator* MenuPanelManager::GetCurrentPanel() const {
    return currentPanelAnimator_.Get();
}

void MenuPanelManager::Start() {
    // Reading FirstOpen only now lets MenuPreSetter replace it in Awake. The second check keeps a
    // panel that was opened before Start from being pushed aside.
    if (FirstOpen && !currentPanelAnimator_) OpenPanel(FirstOpen.Get());
}

void MenuPanelManager::OpenPanel(engine::Animator* panelAnimator) {
    // Nothing to show: the current panel stays rather than leaving the screen empty.
    if (!panelAnimator || panelAnimator == currentPanelAnimator_.Get()) return;
    // The old panel is hidden before the reference is overwritten, since afterwards nothing here
    // could find it to hide it.
    Show(currentPanelAnimator_.Get(), false);
    Show(panelAnimator, true);
    currentPanelAnimator_ = panelAnimator;
    PlayPanelSound();
}

void MenuPanelManager::SwitchPanel(engine::Animator* switchPanel) {
    if (!switchPanel) return;
    // Works as a toggle for one menu button: with FirstOpen as the main panel, the first call with
    // the settings panel shows settings, and a second call with it returns to main. Calling it
    // with FirstOpen while that is current hides and shows the same panel again, with the sound.
    engine::Animator* next = switchPanel == currentPanelAnimator_.Get() ? FirstOpen.Get() : switchPanel;
    Show(currentPanelAnimator_.Get(), false);
    Show(next, true);
    currentPanelAnimator_ = next;
    PlayPanelSound();
}

void MenuPanelManager::PlayPanelSound() const {
    // Looked up on each change, so a sound source added or disabled later takes effect at once;
    // without one the switch is silent.
    engine::AudioSource* sound = GetComponent<engine::AudioSource>();
    if (sound && sound->IsActiveAndEnabled()) sound->Play();
}

void MenuPanelManager::ResetSaves() {
    BaseProfile::ClearBaseProfileWithoutSystemSettings();
}

void MenuPanelManager::ExitApplication() {
    engine::Application::Quit();
}

void MenuPanelManager::Register(engine::TypeRegistry& r) {
    r.Type<MenuPanelManager>("DunorGame.GlobalComponent.MenuPanelManager")
        .Base<engine::Behaviour>()
        .Field("FirstOpen", &MenuPanelManager::FirstOpen)
        .Method("OpenPanel", &MenuPanelManager::OpenPanel)
        .Method("SwitchPanel", &MenuPanelManager::SwitchPanel)
        .Method("ResetSaves", &MenuPanelManager::ResetSaves)
        .Method("ExitApplication", &MenuPanelManager::ExitApplication);
}

}  // namespace DunorGame::GlobalComponent
