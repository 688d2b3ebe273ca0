#pragma once

namespace engine {
class TypeRegistry;
}

namespace DunorGame::CameraSystem {

// Registers every component type of the camera system.
void RegisterCameraTypes();

}  // namespace DunorGame::CameraSystem
