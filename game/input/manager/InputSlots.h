#pragma once

#include <variant>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace DunorGame::InputSystem {

// Slot index = value.
enum class InputType {
    Pan = 0,
    Zoom = 1,
    Rotate = 2,
    Move = 3,
    Reset = 4,
    Aim = 5,
    Fire = 6,
    Crouch = 7,
    Walk = 8,
    Sprint = 9,
    Jump = 10,
    Die = 11,
    WaypointPos = 12,
    ShootRope = 13,
    MeleeArm = 14,
    MeleeFoot = 15,
    Fly = 16,
    InputLast = 17,
};

constexpr int kInputSlotCount = static_cast<int>(InputType::InputLast) + 1;

enum class InputPreset { ThirdPerson = 0, RTS = 1, RPG = 2, Orbit = 3, FPS = 4, Custom = 5 };

// CameraMove: Pan..Aim; Character: Fire..Fly; All: every slot, InputLast included.
enum class InputGroup { CameraMove = 0, Character = 1, All = 2, None = 3 };

enum class MoveMethod { Waypoint = 0, Stick = 1 };

// Which mouse axis drives a rotation: +-1 the horizontal one, +-2 the vertical one; negative values
// negate it.
enum class MousePanRotDirection { Horizontal_R = 1, Horizontal_L = -1, Vertical_U = 2, Vertical_D = -2 };

using InputValue = std::variant<std::monostate, bool, float, engine::Vector2, engine::Vector3>;

// One typed input slot. Readers ignore it while it is not Valid.
class Input {
  public:
    bool Valid = false;
    InputType Type = InputType::Pan;
    InputValue Value;
    bool Enabled = true;

    // The value as T while valid and of that kind, else the default.
    template <class T>
    T As(const T& fallback) const {
        if (!Valid) return fallback;
        if (const T* v = std::get_if<T>(&Value)) return *v;
        return fallback;
    }
};

}  // namespace DunorGame::InputSystem
