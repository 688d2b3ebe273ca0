#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

namespace DunorGame::Mech {

enum class TransformerForm {
    Robot = 0,
    Car = 1,
};

// The transformation of a robot that can turn into a car: the player's robot and robot NPCs.
class Transformer : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> RobotModel;
    engine::Ref<engine::GameObject> TransformationModel;
    engine::Ref<engine::Collider> TransformationCollider;

    // Once until de-initialised: shows the robot model and records the form.
    void Init(TransformerForm form);
    // Stops its routines, hides the transformation model and collider, and allows a new Init.
    void DeInit();
    TransformerForm Form() const { return form_; }
    bool IsInited() const { return inited_; }

    static void Register(engine::TypeRegistry& registry);

  private:
    TransformerForm form_ = TransformerForm::Robot;
    bool inited_ = false;
};

}  // namespace DunorGame::Mech
