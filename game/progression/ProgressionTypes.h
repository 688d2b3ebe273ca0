#pragma once

namespace DunorGame {

// Registers the component types of the progression subsystem: stat displays, pick-ups.
void RegisterProgressionTypes();

}  // namespace DunorGame
