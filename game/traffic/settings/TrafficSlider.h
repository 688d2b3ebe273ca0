#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
}

namespace DunorGame::Traffic {

// The traffic-density slider of the settings screen, on the slider's object.
class TrafficSlider : public engine::Behaviour {
  public:
    // Shows the stored pedestrian limit when a slider has registered itself; otherwise nothing.
    static void UpdteValue();
    // The slider's change handler: the whole number becomes both traffic limits.
    void OnValueChanged(float value);

    void Awake() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Ref<engine::Slider> slider_;
};

}  // namespace DunorGame::Traffic
