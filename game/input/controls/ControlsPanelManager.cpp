/*
 * Maps each ControlsType to a panel found among the children and moves between panels by closing
 * the active one, opening the next through the MenuPanelManager on the same object and then
 * calling its OnOpen. Awake builds the map and follows the menus' FirstOpen links to the panel
 * that starts as active, so switching relies on Awake having run. InputButton stands apart from
 * this and turns a virtual button press into a click on its UI button.
 */
#include "game/input/controls/ControlsPanelManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Button.h"
#include "game/core/flow/MenuPanelManager.h"
#include "game/input/controls/ControlPanel.h"

namespace DunorGame::InputSystem {

using DunorGame::GlobalComponent::MenuPanelManager;

namespace {

engine::Ref<ControlsPanelManager>& Recorded() {
    // Built on first use, so it does not depend on the order in which statics of other files are
    // set up.
    static engine::Ref<ControlsPanelManager> instance;
    return instance;
}

}  // namespace

ControlsPanelManager* ControlsPanelManager::Instance() {
    if (ControlsPanelManager* m = Recorded().Get()) return m;
    engine::GameObject* go = engine::GameObject::Find(kPath);
    ControlsPanelManager* m = go ? go->GetComponent<ControlsPanelManager>() : nullptr;
    if (!m) {
        engine::Log::Error(std::string("There is no ControlsPanelManager at ") + kPath);
        return nullptr;
    }
    // Recorded here as well as in Awake, so later calls skip the lookup by path.
    Recorded() = m;
    return m;
}

MenuPanelManager* ControlsPanelManager::panelManager() {
    if (!panelManager_) panelManager_ = GetComponent<MenuPanelManager>();
    return panelManager_.Get();
}

void ControlsPanelManager::SetUpPanels() {
    panels_.clear();
    for (ControlPanel* p : GetComponentsInChildren<ControlPanel>(true)) {
        // Left out so that a SubPanel cannot take the map entry that belongs to the full panel of
        // its type.
        if (dynamic_cast<SubPanel*>(p)) continue;
        if (panels_.count(p->ControlsType)) {
            engine::Log::Warning("A second control panel of one type is ignored", p->GetGameObject());
            continue;
        }
        panels_[p->ControlsType] = p;
    }
}

void ControlsPanelManager::Awake() {
    Recorded() = this;
    SetUpPanels();
    engine::GameObject* last = GetGameObject();
    ControlPanel* first = nullptr;
    // Each pass looks at the object of the menu's FirstOpen animator. A ControlPanel there ends
    // the walk, otherwise a MenuPanelManager there carries it on: a root menu that opens a nested
    // menu that opens a panel takes two passes. The object reached last is kept for the error
    // message.
    for (MenuPanelManager* menu = panelManager(); menu && !first;) {
        engine::Animator* open = menu->FirstOpen.Get();
        if (!open) break;
        last = open->GetGameObject();
        first = last->GetComponent<ControlPanel>();
        MenuPanelManager* next = last->GetComponent<MenuPanelManager>();
        // A chain that comes back to itself would never end.
        menu = next == menu ? nullptr : next;
    }
    if (!first) {
        engine::Log::Error("Check this GameObject for having 'ControlPanel' or 'MenuPanelManager' component.",
                           last);
        throw engine::ArgumentException("Can't find ControlPanel component or MenuPanelManager");
    }
    activePanel_ = first;
    first->OnOpen();
}

void ControlsPanelManager::OnDestroy() {
    // If another manager has recorded itself since, destroying this one must not erase that
    // record.
    if (Recorded().Get() == this) Recorded() = nullptr;
}

void ControlsPanelManager::SwitchPanel(ControlsType type) {
    auto it = panels_.find(type);
    if (it == panels_.end() || !it->second) return;
    ControlPanel* next = it->second.Get();
    // Asking for the open panel again must not run its OnClose and OnOpen a second time.
    if (next == activePanel_.Get()) return;
    if (ControlPanel* current = activePanel_.Get()) current->OnClose();
    if (MenuPanelManager* menu = panelManager()) menu->OpenPanel(next->panelAnimator());
    next->OnOpen();
    activePanel_ = next;
}

void ControlsPanelManager::SwitchSubPanel(ControlsType type, int index) {
    SwitchPanel(type);
    // Acts on whatever panel is active after the switch; one that is not a SubPanelsController
    // ignores the index.
    if (auto* sub = dynamic_cast<SubPanelsController*>(activePanel_.Get())) sub->OnOpen(index);
}

engine::Transform* ControlsPanelManager::GetControlPanel(ControlsType type) {
    // Rebuilt on each call, so panels added or removed since Awake are taken into account; the
    // active panel does not change.
    SetUpPanels();
    auto it = panels_.find(type);
    return it != panels_.end() && it->second ? it->second->GetTransform() : nullptr;
}

void InputButton::Update() {
    if (!engine::VirtualInput::GetButtonDown(InputButtonName)) return;
    if (!button_) button_ = GetComponent<engine::Button>();
    if (engine::Button* b = button_.Get()) b->onClick.Invoke();
}

void ControlsPanelManager::Register(engine::TypeRegistry& r) {
    r.Type<ControlsPanelManager>("DunorGame.InputSystem.ControlsPanelManager").Base<engine::Behaviour>();
}

void InputButton::Register(engine::TypeRegistry& r) {
    r.Type<InputButton>("DunorGame.InputSystem.InputButton")
        .Base<engine::Behaviour>()
        .Field("InputButtonName", &InputButton::InputButtonName);
}

}  // namespace DunorGame::InputSystem
