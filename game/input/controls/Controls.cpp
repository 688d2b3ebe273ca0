/*
 * Passes named axis and button reads straight to engine::VirtualInput, and panel switches to
 * whichever ControlsPanelManager is found at the moment of the call. It keeps no state of its own.
 * A vehicle kind is first mapped to a ControlsType and then takes the same path as a direct switch
 * by type.
 */
#include "game/input/controls/Controls.h"

#include "engine/input/VirtualInput.h"
#include "game/input/controls/ControlsPanelManager.h"

namespace DunorGame::InputSystem {

using DunorGame::Vehicle::VehicleType;

float Controls::GetAxis(std::string_view axisName) {
    return engine::VirtualInput::GetAxis(axisName);
}

bool Controls::GetButton(std::string_view buttonName) {
    return engine::VirtualInput::GetButton(buttonName);
}

bool Controls::GetButtonDown(std::string_view buttonName) {
    return engine::VirtualInput::GetButtonDown(buttonName);
}

bool Controls::GetButtonUp(std::string_view buttonName) {
    return engine::VirtualInput::GetButtonUp(buttonName);
}

void Controls::SetControlsByType(ControlsType type) {
    // Instance() gives null when no manager can be found and has then already logged the error, so
    // the request is dropped here without a second message.
    if (ControlsPanelManager* m = ControlsPanelManager::Instance()) m->SwitchPanel(type);
}

std::optional<ControlsType> Controls::ControlsTypeFor(VehicleType vehicleType) {
    switch (vehicleType) {
        case VehicleType::Car:
            return ControlsType::Car;
        case VehicleType::Motorbike:
            return ControlsType::Moto;
        case VehicleType::Bicycle:
            return ControlsType::Bike;
        case VehicleType::Tank:
            return ControlsType::Tank;
        case VehicleType::Copter:
            return ControlsType::Copter;
        case VehicleType::Mech:
            return ControlsType::Mech;
        // A kind without a set of its own yields no value, and SetControlsByVehicle then leaves
        // the open panel as it is.
        default:
            return std::nullopt;
    }
}

void Controls::SetControlsByVehicle(VehicleType vehicleType) {
    if (const std::optional<ControlsType> type = ControlsTypeFor(vehicleType)) SetControlsByType(*type);
}

void Controls::SetControlsSubPanel(ControlsType type, int subPanelIndex) {
    if (ControlsPanelManager* m = ControlsPanelManager::Instance()) m->SwitchSubPanel(type, subPanelIndex);
}

}  // namespace DunorGame::InputSystem
