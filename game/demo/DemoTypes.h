#pragma once

namespace DunorGame::Demo {

// The click-to-move demo's components.
void RegisterDemoTypes();

}  // namespace DunorGame::Demo
