#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace DunorGame::InputSystem {
class InputManager;
}

namespace DunorGame::Demo {

// The simplest avatar of the camera demo: slides on the ground from the input slots, by whichever
// camera mode is active (on foot it walks along the camera's axes, under the strategy and role-play
// cameras it goes to the clicked point).
class DummyPlayer : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> cam;
    engine::Ref<InputSystem::InputManager> inputManager;
    engine::Vector3 targetPos;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    static void Register(engine::TypeRegistry& r);

  private:
    void ThirdPersonStep();
    void WaypointStep();
};

}  // namespace DunorGame::Demo
