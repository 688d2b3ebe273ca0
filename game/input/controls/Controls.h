#pragma once

#include <optional>
#include <string_view>

#include "game/input/controls/ControlsType.h"
#include "game/vehicles/VehicleType.h"

namespace DunorGame::InputSystem {

// The one door to named virtual axes and buttons (on-screen widgets and hardware both feed them)
// and to the switching of the on-screen control set.
class Controls {
  public:
    static float GetAxis(std::string_view axisName);
    static bool GetButton(std::string_view buttonName);
    static bool GetButtonDown(std::string_view buttonName);
    static bool GetButtonUp(std::string_view buttonName);

    static void SetControlsByType(ControlsType type);
    static void SetControlsByVehicle(DunorGame::Vehicle::VehicleType vehicleType);
    static void SetControlsSubPanel(ControlsType type, int subPanelIndex);

    // The control set a vehicle kind drives with; none for kinds that keep the current set.
    static std::optional<ControlsType> ControlsTypeFor(DunorGame::Vehicle::VehicleType vehicleType);
};

}  // namespace DunorGame::InputSystem
