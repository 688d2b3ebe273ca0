#pragma once

#include "engine/core/Component.h"
#include "game/core/sound/SoundManager.h"

namespace DunorGame::GlobalComponent {

// Puts the slider on its object at the stored volume of its channel when created.
class SoundSliderController : public engine::Behaviour {
  public:
    SoundManager::SoundType SoundType = SoundManager::SoundType::Sound;

    void Awake() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent
