#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace DunorGame::Character::CharacterController {

// Speed lines in front of the camera: above a walking speed they slide out into view and shiver, the
// further the faster the player goes.
class SpeedEffect : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::Transform>> lines;
    float minZPos = -8;  // local depth at rest
    float maxZPos = -4;  // at full speed
    float lineLocalZPos = 10;
    float deltaZ = 0.5f;
    float deltaRot = 0.5f;              // degrees
    float velocityForEnableEffect = 5;  // m/s
    float velocityForMaxEffect = 20;    // m/s
    engine::Ref<engine::Rigidbody> playerRbody;

    void Start() override;
    void Update() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    void SetDepth(float z);
};

}  // namespace DunorGame::Character::CharacterController
