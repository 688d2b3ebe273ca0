/*
 * Registers one virtual axis while the component is enabled and writes to it whatever value
 * SetAxis is given. SetAxis is also registered as a method by name, beside the axis name field.
 */
#include "game/input/widgets/ControlButtonManager.h"

#include "engine/core/Reflect.h"
#include "engine/input/VirtualInput.h"

namespace DunorGame::InputSystem {

void ControlButtonManager::OnEnable() {
    // Keeps the name used here, so a change of AxisName while enabled affects neither SetAxis nor
    // the matching unregister.
    registered_ = AxisName;
    engine::VirtualInput::RegisterAxis(registered_, true);
}

void ControlButtonManager::OnDisable() {
    engine::VirtualInput::UnregisterAxis(registered_);
}

void ControlButtonManager::SetAxis(float value) {
    // Not registered while disabled: the axis belongs to whoever holds it then.
    if (!registered_.empty() && IsActiveAndEnabled()) engine::VirtualInput::SetAxis(registered_, value);
}

void ControlButtonManager::Register(engine::TypeRegistry& r) {
    r.Type<ControlButtonManager>("DunorGame.InputSystem.ControlButtonManager")
        .Base<engine::Behaviour>()
        .Field("AxisName", &ControlButtonManager::AxisName)
        .Method("SetAxis", &ControlButtonManager::SetAxis);
}

}  // namespace DunorGame::InputSystem
