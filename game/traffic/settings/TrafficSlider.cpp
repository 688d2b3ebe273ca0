/*
 * Links a UI slider to the quality settings in both directions. Awake records the slider as the
 * current instance and subscribes to its changes, which are written out as traffic limits; the
 * static refresh goes through that instance to show the stored limit again.
 */
#include "game/traffic/settings/TrafficSlider.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Slider.h"
#include "game/core/quality/QualityManager.h"

namespace DunorGame::Traffic {

using GlobalComponent::Quality::QualityManager;

namespace {
engine::Ref<TrafficSlider>& TheInstance() {
    static engine::Ref<TrafficSlider> instance;
    return instance;
}
}  // namespace

void TrafficSlider::Awake() {
    TheInstance() = this;
    slider_ = GetComponent<engine::Slider>();
    if (engine::Slider* s = slider_.Get())
        s->onValueChanged.AddListener(this, &TrafficSlider::OnValueChanged);
}

void TrafficSlider::OnDestroy() {
    // Only the current instance clears the slot, so destroying an older slider does not unregister
    // a newer one.
    if (TheInstance().Get() == this) TheInstance().Reset();
}

void TrafficSlider::UpdteValue() {
    TrafficSlider* self = TheInstance().Get();
    if (!self || !self->slider_.Get()) return;
    self->slider_->SetValue(static_cast<float>(QualityManager::CountPedestrians()));
}

void TrafficSlider::OnValueChanged(float value) {
    // The cast drops the fraction, so 12.7 becomes 12 for both limits.
    const int count = static_cast<int>(value);
    QualityManager::SetCountPedestrians(count);
    QualityManager::SetCountVehicles(count);
}

void TrafficSlider::Register(engine::TypeRegistry& r) {
    r.Type<TrafficSlider>("DunorGame.Traffic.TrafficSlider")
        .Base<engine::Behaviour>()
        .Method("OnValueChanged", &TrafficSlider::OnValueChanged);
}

}  // namespace DunorGame::Traffic
