#pragma once

#include "engine/core/Component.h"

namespace DunorGame::GlobalComponent {

// Turns the sky with game time: 0.35 degrees per second through the sky material's "_Rotation".
class SkyboxRotate : public engine::Behaviour {
  public:
    static constexpr float kDegreesPerSecond = 0.35f;

    void FixedUpdate() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent
