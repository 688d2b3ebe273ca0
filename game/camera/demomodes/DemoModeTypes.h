#pragma once

namespace engine {
class TypeRegistry;
}

namespace DunorGame::CameraSystem {

// The strategy, orbit, role-play and first-person modes.
void RegisterCameraDemoModeTypes(engine::TypeRegistry& r);

}  // namespace DunorGame::CameraSystem
