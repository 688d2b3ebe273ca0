#pragma once

#include "engine/core/Ref.h"
#include "game/characters/sensing/SurfaceSensor.h"

namespace DunorGame::CameraSystem {
class UnderwaterEffect;
}

namespace DunorGame::Character {

class Player;

// The player's surface sensor: it tells the underwater camera effect where the surface is.
class PlayerSurfaceSensor : public SurfaceSensor {
  public:
    engine::Ref<Character::Player> player;

    void Awake() override;
    void Init() override;
    void FixedUpdate() override;
    // Bound to the player's resurrection; nothing to do there.
    void OnResurrect(float) {}

    CameraSystem::UnderwaterEffect* UnderwaterEffect() const;

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Ref<CameraSystem::UnderwaterEffect> underwaterEffect;
};

}  // namespace DunorGame::Character
