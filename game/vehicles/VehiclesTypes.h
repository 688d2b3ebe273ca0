#pragma once

namespace DunorGame {

// Registers the component types of the vehicles subsystem.
void RegisterVehiclesTypes();

}  // namespace DunorGame
