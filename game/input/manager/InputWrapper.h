#pragma once

#include <string_view>

#include "engine/core/Vector2.h"

namespace DunorGame::InputSystem {

// Named axes and buttons for the demo input sources: the platform's (hardware and on-screen widgets),
// or with Mobile set the self-drawn touch controls registered under the same names.
class InputWrapper {
  public:
    static inline bool Mobile = false;

    static float GetAxis(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static float GetZoom(std::string_view name);
    static float GetRotation(std::string_view name);
    static engine::Vector2 GetPan(std::string_view name);
};

}  // namespace DunorGame::InputSystem
