/*
 * Registers the input components with the type registry and installs the callback that starts the
 * on-screen controls. Both happen on the first call; later calls return at once, so the function
 * can be called from several places.
 */
#include "game/input/GameInputTypes.h"

#include "engine/core/Reflect.h"
#include "game/input/controls/CharacterPanels.h"
#include "game/input/controls/ControlsPanelManager.h"
#include "game/input/controls/VehiclePanels.h"
#include "game/input/manager/DemoInputs.h"
#include "game/input/manager/InputManager.h"
#include "game/input/manager/ThirdPersonInput.h"
#include "game/input/mobile/MobileControls.h"
#include "game/input/widgets/ButtonEvents.h"
#include "game/input/widgets/ControlButtonManager.h"
#include "game/input/widgets/JoyPad.h"
#include "game/input/widgets/LookControlsSwitcher.h"
#include "game/input/widgets/Wheel.h"

namespace DunorGame::InputSystem {

void RegisterGameInputTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call made from inside one of the registrations would return
    // instead of starting over.
    done = true;
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    JoyPad::Register(r);
    LookControlsSwitcher::Register(r);
    Wheel::Register(r);
    ControlButtonManager::Register(r);
    ButtonOnDown::Register(r);
    ButtonOnUp::Register(r);
    // Goes ahead of SubPanel, SubPanelsController and the character panels, which name
    // ControlPanel as their base; it also adds the ControlsType enum that its own field uses.
    // Likewise SubPanel precedes SubCharacterPanel.
    ControlPanel::Register(r);
    SubPanel::Register(r);
    SubPanelsController::Register(r);
    CharacterControlPanel::Register(r);
    CharacterFlyControlPanel::Register(r);
    SubCharacterPanel::Register(r);
    CarControlPanel::Register(r);
    BikeControlPanel::Register(r);
    TankControlPanel::Register(r);
    MechControlPanel::Register(r);
    HelicopterControlPanel::Register(r);
    ControlsPanelManager::Register(r);
    InputButton::Register(r);
    InputManager::Register(r);
    ThirdPersonInput::Register(r);
    CustomInput::Register(r);
    FPSInput::Register(r);
    OrbitInput::Register(r);
    RPGInput::Register(r);
    RTSInput::Register(r);
    MobileControls::Register(r);
    // The host is looked up when StartHost is called, not during registration. Its object is
    // activated as well as the component enabled, since either one being off would keep it from
    // running.
    IMobileSource::StartHost = [] {
        MobileControls* host = MobileControls::Instance();
        host->GetGameObject()->SetActive(true);
        host->SetEnabled(true);
    };
}

}  // namespace DunorGame::InputSystem
