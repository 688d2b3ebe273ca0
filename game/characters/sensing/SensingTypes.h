#pragma once

namespace DunorGame {

// The ground and water sensors.
void RegisterCharactersSensingTypes();

}  // namespace DunorGame
