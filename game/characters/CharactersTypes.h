#pragma once

namespace DunorGame {

// Registers the component, record and enum types of the characters subsystem.
void RegisterCharactersTypes();

}  // namespace DunorGame
