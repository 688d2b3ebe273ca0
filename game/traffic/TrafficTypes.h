#pragma once

namespace DunorGame {

// Registers the component types of the traffic subsystem.
void RegisterTrafficTypes();

}  // namespace DunorGame
