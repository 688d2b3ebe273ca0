#include "tests/assets/RegisterAll.h"

#include "app/Boot.h"
#include "engine/data/ProjectSettings.h"

namespace assettest {

// The game's own list, so that content is checked against exactly what the game registers.
void RegisterAllTypes() {
    app::RegisterAllTypes();
}

}  // namespace assettest
