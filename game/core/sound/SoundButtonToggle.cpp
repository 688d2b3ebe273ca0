#include "game/core/sound/SoundButtonToggle.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace DunorGame::GlobalComponent {

void SoundButtonToggle::Awake() {
    engine::Ref<SoundButtonToggle> self(this);
    SoundManager::instance().AddValueChangeByType(
        Type,
        [self](float v) {
            if (SoundButtonToggle* t = self.Get()) t->ValueChanged(v);
        },
        this);
}

void SoundButtonToggle::Start() {
    ValueChanged(SoundManager::instance().GetValueByType(Type));
}

void SoundButtonToggle::ValueChanged(float value) {
    // Only a display. Through the toggle's event this would run ToggleAction in the middle of a
    // volume change: dragging the slider up from 0 would set 0.5 there, and the listeners called
    // before this one would keep 0.5 while the dragged volume is stored.
    if (engine::Toggle* toggle = GetComponent<engine::Toggle>()) toggle->SetIsOnWithoutNotify(value > 0);
}

void SoundButtonToggle::ToggleAction(bool /*isChecked*/) {
    engine::Toggle* toggle = GetComponent<engine::Toggle>();
    const bool on = toggle && toggle->IsOn();
    SoundManager& sounds = SoundManager::instance();
    float a = 0;
    if (on) {
        const float v = sounds.GetValueByType(Type);
        a = v > 0 ? v : 0.5f;
    }
    sounds.SetValueByType(a, Type);
    engine::Slider* slider = ValueSlider.Get();
    if (!slider) return;
    if (!on && slider->Value() > 0)
        slider->SetValue(0);
    else if (on && slider->Value() == 0)
        slider->SetValue(a);
}

void SoundButtonToggle::Register(engine::TypeRegistry& r) {
    r.Type<SoundButtonToggle>("DunorGame.GlobalComponent.SoundButtonToggle")
        .Base<engine::Behaviour>()
        .Field("ValueSlider", &SoundButtonToggle::ValueSlider)
        .Field("Type", &SoundButtonToggle::Type)
        .Method("ToggleAction", &SoundButtonToggle::ToggleAction)
        .Method("ValueChanged", &SoundButtonToggle::ValueChanged);
}

}  // namespace DunorGame::GlobalComponent
