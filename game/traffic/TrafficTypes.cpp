#include "game/traffic/TrafficTypes.h"

#include "engine/core/Reflect.h"
#include "game/traffic/lanes/TrafficManager.h"

namespace DunorGame {

void RegisterTrafficTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    Traffic::TrafficManager::Register(r);
}

}  // namespace DunorGame
