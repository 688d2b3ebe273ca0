/*
 * Reads the stored volume of the chosen channel once, on Awake, with mutes left out; this
 * component does not follow later changes, and does nothing on an object without a slider.
 */
#include "game/core/sound/SoundSliderController.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Slider.h"

namespace DunorGame::GlobalComponent {

void SoundSliderController::Awake() {
    if (engine::Slider* slider = GetComponent<engine::Slider>())
        slider->SetValue(SoundManager::instance().GetValueByType(SoundType));
}

void SoundSliderController::Register(engine::TypeRegistry& r) {
    r.Type<SoundSliderController>("DunorGame.GlobalComponent.SoundSliderController")
        .Base<engine::Behaviour>()
        .Field("SoundType", &SoundSliderController::SoundType);
}

}  // namespace DunorGame::GlobalComponent
