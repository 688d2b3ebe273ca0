#include "tests/assets/RegisterAll.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/data/DataTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/render/RenderTypes.h"
#include "game/core/GameCoreTypes.h"

namespace assettest {

// One line per module: a module whose types appear in content links its library in
// tests/assets/CMakeLists.txt and adds its registration call here.
void RegisterAllTypes() {
    engine::RegisterCoreTypes();
    engine::RegisterDataTypes();
    engine::RegisterRenderTypes();
    engine::RegisterAnimTypes();
    engine::RegisterAudioTypes();
    engine::RegisterNavTypes();
    engine::RegisterInputTypes();
    DunorGame::RegisterGameCoreTypes();
}

}  // namespace assettest
