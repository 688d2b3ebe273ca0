#pragma once

namespace DunorGame::CameraSystem {

// The kind of a camera mode: the key of the manager's registry.
enum class Type {
    ThirdPerson = 0,
    ThirdPersonVehicle = 1,
    RTS = 2,
    RPG = 3,
    LookAt = 4,
    Orbit = 5,
    Dead = 6,
    FPS = 7,
    Debug = 8,
    None = 9,
    Shop = 10,
    Fly = 11,
};

}  // namespace DunorGame::CameraSystem
