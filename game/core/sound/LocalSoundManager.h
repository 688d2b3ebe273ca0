#pragma once

#include "engine/core/Component.h"

namespace DunorGame::GlobalComponent {

// Lets scene data (the settings screen's sliders) set the two volumes.
class LocalSoundManager : public engine::Behaviour {
  public:
    void SetSoundVolume(float value);
    void SetMusicVolume(float value);

    // Sends the stored volumes to every listener.
    void Start() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent
