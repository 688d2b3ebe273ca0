#pragma once

#include "engine/core/Component.h"
#include "game/input/manager/InputManager.h"

namespace input_test_support {

// Runs the input update every frame, as the camera manager does before its mode.
class InputDriver : public engine::Behaviour {
  public:
    void Update() override { DunorGame::InputSystem::InputManager::Instance()->GameUpdate(); }

    static void Install() { engine::GameObject::Create("CameraManager")->AddComponent<InputDriver>(); }
};

}  // namespace input_test_support
