/*
 * Registers the traffic types and installs the functions through which the quality settings change
 * traffic limits and refresh the slider.
 */
#include "game/traffic/TrafficTypes.h"

#include "engine/core/Reflect.h"
#include "game/core/quality/QualitySeams.h"
#include "game/traffic/lanes/TrafficManager.h"
#include "game/traffic/lights/TrafficLight.h"
#include "game/traffic/settings/TrafficSlider.h"

namespace DunorGame {

void RegisterTrafficTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    Traffic::TrafficManager::Register(r);
    Traffic::TrafficLight::Register(r);
    Traffic::TrafficSlider::Register(r);
    // The quality settings reach the traffic through these; without a traffic manager they throw.
    using GlobalComponent::QualitySeams;
    // The manager is looked up when the function is called, not when it is installed, so
    // registration can run before a manager exists and a later manager is reached too.
    QualitySeams::SetTrafficMaxCountVehicles = [](int v) {
        Traffic::TrafficManager::Instance().MaxCountVehicles = v;
    };
    QualitySeams::SetTrafficMaxCountPedestrians = [](int v) {
        Traffic::TrafficManager::Instance().MaxCountPedestrians = v;
    };
    QualitySeams::TrafficSliderUpdteValue = [] { Traffic::TrafficSlider::UpdteValue(); };
}

}  // namespace DunorGame
