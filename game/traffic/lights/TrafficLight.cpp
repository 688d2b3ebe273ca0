/*
 * Makes the traffic light known to the type registry as a behaviour with no registered fields.
 */
#include "game/traffic/lights/TrafficLight.h"

#include "engine/core/Reflect.h"

namespace DunorGame::Traffic {

void TrafficLight::Register(engine::TypeRegistry& r) {
    r.Type<TrafficLight>("DunorGame.Traffic.TrafficLight").Base<engine::Behaviour>();
}

}  // namespace DunorGame::Traffic
