#include "tests/assets/RegisterAll.h"

#include "engine/core/CoreTypes.h"
#include "engine/data/DataTypes.h"

namespace assettest {

// One line per module: when a module's components appear in committed content, link its library in
// tests/assets/CMakeLists.txt and add its registration call here.
void RegisterAllTypes() {
    engine::RegisterCoreTypes();
    engine::RegisterDataTypes();
}

}  // namespace assettest
