#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/sound/SoundManager.h"

namespace engine {
class Slider;
}  // namespace engine

namespace DunorGame::GlobalComponent {

// The on/off switch of one volume channel, on an object with a toggle. Off stores volume 0; on
// gives 0.5 back unless the channel already has a volume (the earlier level is not remembered).
class SoundButtonToggle : public engine::Behaviour {
  public:
    engine::Ref<engine::Slider> ValueSlider;
    SoundManager::SoundType Type = SoundManager::SoundType::Sound;

    // For the toggle's change event.
    void ToggleAction(bool isChecked);
    // Shows a channel volume on the toggle: on exactly when above 0.
    void ValueChanged(float value);

    void Awake() override;
    void Start() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent
