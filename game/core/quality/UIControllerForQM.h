#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/quality/QualityImages.h"

namespace engine {
class Slider;
}

namespace DunorGame::GlobalComponent::Quality {

// The quality settings screen: four level buttons, a far-clip slider and a short waiting panel.
// With applyNow a chosen level takes effect two frames later (the panel shows for ten); without it
// the choice is only stored, for the next scene with a QualityManager to apply.
class UIControllerForQM : public engine::Behaviour {
  public:
    bool applyNow = false;
    // Scene objects with an Image.
    engine::Ref<engine::GameObject> lowQualityButton;
    engine::Ref<engine::GameObject> midQualityButton;
    engine::Ref<engine::GameObject> highQualityButton;
    engine::Ref<engine::GameObject> ultraQualityButton;
    engine::Ref<engine::GameObject> panelWaiting;
    engine::Ref<engine::Slider> farClipPlaneSlider;
    QualityImages onImages;
    QualityImages offImages;
    // The frame number at which the waiting panel goes away; 0 when none.
    float timer = 0;

    // For the buttons and the slider in scene data.
    void SetLowQuality();
    void SetMidQuality();
    void SetHighQuality();
    void SetUltraQuality();
    void ChangeCameraCliping(float value);
    void SetQualityLevel(int level);
    // Shows the value without raising the slider's change event; warns when there is no slider.
    void SetFarClipPlaneSliderValue(float value);
    // Gives every button its off picture and the level's button its on picture.
    void SwitchButtons(int level);

    void Awake() override;
    void LateUpdate() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    // A level button: the level and its far clip.
    void ChooseLevel(int level);
    engine::Routine ApplyAfterTwoFrames(int level);
};

}  // namespace DunorGame::GlobalComponent::Quality
