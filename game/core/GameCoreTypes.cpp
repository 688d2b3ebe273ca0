#include "game/core/GameCoreTypes.h"

#include "engine/core/Reflect.h"
#include "game/core/MainThreadExecuter.h"

namespace DunorGame {

void RegisterGameCoreTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    Game::GlobalComponent::MainThreadExecuter::Register(r);
}

}  // namespace DunorGame
