#include "game/demo/panels/TestCustomInput.h"

#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/ui/GuiEvent.h"
#include "game/input/manager/InputManager.h"
#include "game/input/manager/ThirdPersonInput.h"

namespace DunorGame::Demo {

void TestCustomInput::Update() {
    if (!InputSystem::InputManager::HasInstance()) return;
    InputSystem::InputManager* manager = InputSystem::InputManager::Instance();
    auto* custom = dynamic_cast<InputSystem::CustomInput*>(manager->GetInputPresetCurrent());
    if (!custom) return;
    manager->ResetInputArray();
    const float wheel = engine::Input::MouseScrollDelta().y;
    if (wheel != 0) custom->OnZoom(wheel);
    // A press on the GUI's panels is no drag of the view (the waypoint check skips it by itself).
    if (engine::Input::GetMouseButton(0) && !engine::GUIUtility::MouseOverGUI())
        custom->OnPan(engine::Input::MousePosition());
    if (engine::Input::GetMouseButtonUp(0)) custom->OnWaypoint({});
}

void TestCustomInput::Register(engine::TypeRegistry& r) {
    r.Type<TestCustomInput>("DunorGame.Demo.TestCustomInput").Base<engine::Behaviour>();
}

}  // namespace DunorGame::Demo
