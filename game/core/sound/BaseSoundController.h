#pragma once

#include "engine/core/Component.h"

namespace DunorGame::GlobalComponent {

// Keeps the audio source on its object at the sound volume (or the in-game sound volume) times its
// own factor, and follows later changes of that channel.
class BaseSoundController : public engine::Behaviour {
  public:
    float VolumeEffect = 1.0f;
    bool IsInGameSound = false;

    // Starts at the stored volume: a mute in force is applied only from the next change.
    void Awake() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent
